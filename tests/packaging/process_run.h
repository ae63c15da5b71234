#pragma once

// Runs the built programs and scripts as separate processes, the way a user
// or a packager starts them.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace velluno::test {

// What a finished process left behind.
struct ProcessRun {
    bool finished = false;
    int exit_status = -1;
    QString output; // standard output
    QString errors; // standard error
};

// Runs `program` with `arguments` in `environment` to its end.
ProcessRun run_process(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment);

// This process's environment with Qt's platform set to one that does not
// exist: a program that opens a window there fails instead of showing it.
QProcessEnvironment environment_without_display();

} // namespace velluno::test
