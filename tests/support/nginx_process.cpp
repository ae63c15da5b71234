/*
 * Writes an nginx.conf into the scratch folder and runs nginx through LoggedProcess with that
 * folder as its prefix. The configuration runs nginx in the foreground with one worker, and puts
 * its pid file and temporary folders in the scratch folder and its error log on stderr. It counts
 * as running once its log shows a worker starting. reload sends SIGHUP and waits for one more
 * worker-exit line than it had seen before.
 */
#include "tests/support/nginx_process.h"

#include <csignal>
#include <string>
#include <unistd.h>

namespace velluno::test_support {
namespace {

// What nginx logs once it listens, and once a worker that let its
// connections go has ended.
constexpr std::string_view kListening = "start worker process";
constexpr std::string_view kWorkerEnded = ": exit\n";

// With daemon off, the spawned process stays the nginx master, so SIGTERM reaches it and its
// stderr stays on the pipe. One worker means each reload ends one worker, giving one exit line.
std::string configuration(const std::string& folder, std::string_view http_settings) {
    // The worker must read the test's files in its scratch folder, which only
    // its owner may enter.
    const std::string user = geteuid() == 0 ? "user root;\n" : "";
    return user +
           "daemon off;\n"
           "worker_processes 1;\n"
           "pid " +
           folder +
           "/nginx.pid;\n"
           "error_log stderr notice;\n"
           "events { worker_connections 64; }\n"
           "http {\n"
           "    client_body_temp_path " +
           folder + "/client_body;\n    proxy_temp_path " + folder +
           "/proxy;\n    fastcgi_temp_path " + folder + "/fastcgi;\n    uwsgi_temp_path " + folder +
           "/uwsgi;\n    scgi_temp_path " + folder + "/scgi;\n" + std::string(http_settings) +
           "}\n";
}

} // namespace

NginxProcess::NginxProcess(const ScratchFolder& folder, std::string_view http_settings) {
    if (!folder.made()) {
        return;
    }
    const std::string path = folder.path().string();
    const std::string config =
        folder.write("nginx.conf", configuration(path, http_settings)).string();
    m_process = std::make_unique<LoggedProcess>(
        std::vector<std::string>{"nginx", "-p", path, "-c", config, "-e", "stderr"});
    // Running only if the spawn worked and the listening line appeared before nginx ended or the
    // bound passed.
    m_running = m_process->started() && m_process->wait_for_output(kListening);
}

NginxProcess::~NginxProcess() {
    // Destroying the LoggedProcess stops nginx and waits for it.
    m_process.reset();
}

bool NginxProcess::logged(std::string_view piece, std::string_view detail) {
    return m_process && m_process->wait_until([&](std::string_view output) {
        // Resuming at at+1 tries every occurrence of piece. detail must lie between it and the
        // next newline; a line not yet ended by a newline is not matched.
        for (std::size_t at = output.find(piece); at != std::string_view::npos;
             at = output.find(piece, at + 1)) {
            const std::size_t end = output.find('\n', at);
            if (end != std::string_view::npos &&
                output.substr(at, end - at).find(detail) != std::string_view::npos) {
                return true;
            }
        }
        return false;
    });
}

bool NginxProcess::reload() {
    if (!m_process || kill(m_process->pid(), SIGHUP) != 0) {
        return false;
    }
    // The count is cumulative, so the second reload waits for two exit lines in the whole output.
    // It grows even when the wait fails.
    ++m_reloads;
    return m_process->wait_for_output(kWorkerEnded, static_cast<std::size_t>(m_reloads));
}

} // namespace velluno::test_support
