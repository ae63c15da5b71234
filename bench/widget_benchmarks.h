#pragma once

#include <functional>

namespace velluno::bench {

// Runs the benchmarks the command line names inside a QApplication, on the
// offscreen platform unless QT_QPA_PLATFORM names another. `before_exit`
// runs once they are done, while the application still lives: windows a
// benchmark kept must go before it does. The main of every benchmark that
// shows widgets.
int run_widget_benchmarks(int argc, char** argv, const std::function<void()>& before_exit = {});

} // namespace velluno::bench
