#pragma once

#include <functional>
#include <memory>

namespace velluno::bench {

// Runs the benchmarks the command line names inside a QApplication, on the
// offscreen platform unless QT_QPA_PLATFORM names another. `before_exit`
// runs once they are done, while the application still lives: windows a
// benchmark kept must go before it does. The main of every benchmark that
// shows widgets.
int run_widget_benchmarks(int argc, char** argv, const std::function<void()>& before_exit = {});

// The one `Session` of a run, kept for every benchmark and made at first use,
// so that its windows and service outlive each benchmark's rounds.
template <typename Session> std::unique_ptr<Session>& session_slot() {
    static std::unique_ptr<Session> slot;
    return slot;
}

template <typename Session> Session& lasting_session() {
    std::unique_ptr<Session>& slot = session_slot<Session>();
    if (!slot) {
        slot = std::make_unique<Session>();
    }
    return *slot;
}

// Lets the session go: its windows must go before the application does.
template <typename Session> void end_session() {
    session_slot<Session>().reset();
}

} // namespace velluno::bench
