/*
 * Creates the QApplication before benchmark::Initialize, so Qt strips the options it knows from
 * argc and argv and the benchmark library parses only what remains; the result is always 0.
 */
#include "bench/widget_benchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace velluno::bench {

int run_widget_benchmarks(int argc, char** argv, const std::function<void()>& before_exit) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (before_exit) {
        before_exit();
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace velluno::bench
