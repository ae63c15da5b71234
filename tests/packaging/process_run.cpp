#include "tests/packaging/process_run.h"

namespace velluno::test {

namespace {

// Generous: the sanitizers slow every start; a hung program fails the test
// rather than stalling the suite.
constexpr int kFinishWaitMs = 60000;
constexpr auto kPlatformVariable = "QT_QPA_PLATFORM";
constexpr auto kNoPlatform = "no-display-in-this-test";

} // namespace

ProcessRun run_process(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    run.finished =
        process.waitForFinished(kFinishWaitMs) && process.exitStatus() == QProcess::NormalExit;
    run.exit_status = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QProcessEnvironment environment_without_display() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kPlatformVariable), QString::fromUtf8(kNoPlatform));
    return environment;
}

} // namespace velluno::test
