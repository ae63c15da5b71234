// scripts/run-app, the heart of `make run`, on a build tree made for the test:
// the real stand-in service and a stand-in for the program that only says it ran.
#include "tests/packaging/process_run.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace velluno::test;

namespace {

constexpr auto kRunApp = VELLUNO_RUN_APP;
constexpr auto kService = VELLUNO_DEMO_SERVICE;
constexpr auto kProgramRan = "the program ran";

bool write_file(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A build tree as run-app reads it: the configured host in CMakeCache.txt, the
// stand-in service, and a program that prints kProgramRan and ends.
bool make_build_tree(const QDir& tree, const QString& cgi_host) {
    const QString program = tree.filePath(QStringLiteral("app/velluno"));
    return tree.mkpath(QStringLiteral("app")) &&
           tree.mkpath(QStringLiteral("tools/demo-service")) &&
           write_file(tree.filePath(QStringLiteral("CMakeCache.txt")),
                      "VELLUNO_CGI_HOST:STRING=" + cgi_host.toUtf8() + "\n") &&
           QFile::link(QString::fromUtf8(kService),
                       tree.filePath(QStringLiteral("tools/demo-service/velluno-demo-service"))) &&
           write_file(program, QByteArray("#!/bin/sh\necho '") + kProgramRan + "'\n") &&
           QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
}

// run-app wants a display before it starts anything; offscreen is one.
QProcessEnvironment environment_with_display() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace

class RunAppTest final : public QObject {
    Q_OBJECT

private slots:
    void refusesAPortThatAnotherProgramHolds();
    void startsTheServiceBeforeTheProgram();
};

void RunAppTest::refusesAPortThatAnotherProgramHolds() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    const QString port = QString::number(holder.serverPort());
    QTemporaryDir tree;
    QVERIFY(make_build_tree(QDir(tree.path()), QStringLiteral("127.0.0.1:") + port));

    const ProcessRun run =
        run_process(QString::fromUtf8(kRunApp), {tree.path()}, environment_with_display());

    QVERIFY(run.finished);
    QCOMPARE(run.exit_status, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("velluno: port %1 on 127.0.0.1 is held by "
                                                "another program")
                                     .arg(port)),
             qPrintable(run.errors));
    QVERIFY2(!run.output.contains(QString::fromUtf8(kProgramRan)), qPrintable(run.output));
}

// Port 0 lets the service pick a free one, so the test needs no port of its own.
void RunAppTest::startsTheServiceBeforeTheProgram() {
    QTemporaryDir tree;
    QVERIFY(make_build_tree(QDir(tree.path()), QStringLiteral("127.0.0.1:0")));

    const ProcessRun run =
        run_process(QString::fromUtf8(kRunApp), {tree.path()}, environment_with_display());

    QVERIFY(run.finished);
    QCOMPARE(run.exit_status, 0);
    const qsizetype listening = run.output.indexOf(QStringLiteral("Stand-in karaoke service on"));
    const qsizetype program_ran = run.output.indexOf(QString::fromUtf8(kProgramRan));
    QVERIFY2(listening >= 0 && program_ran > listening, qPrintable(run.output));
}

QTEST_GUILESS_MAIN(RunAppTest)
#include "run_app_test.moc"
