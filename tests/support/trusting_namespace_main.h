#pragma once

// main() for a Qt Test object whose tests reach https hosts with
// certificates of the test authority (see trusting_namespace.h).

#include "tests/support/trusting_namespace.h"

#include <QApplication>
#include <QtTest>

// As QTEST_MAIN, in the child process that trusts the test authority.
#define VELLUNO_TRUSTING_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char* argv[]) {                                                             \
        return velluno::test_support::run_with_test_authority_trusted(                             \
            argc, argv, [](int count, char* arguments[]) {                                         \
                QApplication application(count, arguments);                                        \
                QApplication::setAttribute(Qt::AA_Use96Dpi, true);                                 \
                TestObject test;                                                                   \
                QTEST_SET_MAIN_SOURCE_PATH                                                         \
                return QTest::qExec(&test, count, arguments);                                      \
            });                                                                                    \
    }

// In a test function that needs the test authority trusted: skips, saying
// why, where the machine does not allow it, and fails where it went wrong.
#define VELLUNO_REQUIRE_TRUSTED_TEST_AUTHORITY()                                                   \
    do {                                                                                           \
        const velluno::test_support::NamespaceTrust& required_trust =                              \
            velluno::test_support::namespace_trust();                                              \
        if (!required_trust.not_allowed.empty()) {                                                 \
            QSKIP(required_trust.not_allowed.c_str());                                             \
        }                                                                                          \
        QVERIFY2(required_trust.failure.empty(), required_trust.failure.c_str());                  \
    } while (false)
