#pragma once

#include "tests/support/logged_process.h"
#include "tests/support/scratch_folder.h"

#include <memory>
#include <string_view>

namespace velluno::test_support {

// nginx as a program of the test's own: its configuration, pid file and
// temporary files in a scratch folder, its error log and access logs on its
// standard error, which the test reads as it comes. Nothing goes to the
// machine's log or temporary folders. Stopped when this object goes.
class NginxProcess final {
public:
    // Starts nginx with `http_settings` (log formats, access logs, servers)
    // in its http block, and waits until it listens.
    NginxProcess(const ScratchFolder& folder, std::string_view http_settings);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    bool running() const { return m_running; }
    // Waits until nginx logged a line holding `piece` and, after it on the
    // same line, `detail`.
    bool logged(std::string_view piece, std::string_view detail);
    // Reloads the configuration: the worker that served so far lets its
    // connections go and ends. False when nginx did not confirm it.
    bool reload();

private:
    std::unique_ptr<LoggedProcess> m_process;
    bool m_running = false;
    int m_reloads = 0;
};

} // namespace velluno::test_support
