/*
 * Runs tinyproxy with -d on a free loopback port, configured through a file in its scratch folder,
 * and finds requests by searching its log output; stop swaps the process for a port that refuses
 * connections.
 */
#include "tests/support/tinyproxy.h"

#include "tests/support/loopback_socket.h"

#include <unistd.h>

namespace velluno::test_support {
namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
// What tinyproxy logs once it listens, and before each request it forwards.
constexpr std::string_view kListening = "Accepting connections";
// Followed by a URL, this marks the log line of a GET forwarded for exactly that URL.
constexpr std::string_view kRequestLine = "): GET ";

std::string configuration(int port) {
    return "Port " + std::to_string(port) +
           "\n"
           "Listen 127.0.0.1\n"
           "Allow 127.0.0.1\n"
           "Timeout 60\n"
           "MaxClients 20\n"
           "LogLevel Info\n";
}

} // namespace

TinyProxy::TinyProxy() : m_port(free_loopback_port()) {
    // Without a folder or a port no process starts, m_process stays null and running() stays
    // false.
    if (!m_folder.made() || m_port == 0) {
        return;
    }
    const std::string config = m_folder.write("tinyproxy.conf", configuration(m_port)).string();
    m_process =
        std::make_unique<LoggedProcess>(std::vector<std::string>{"tinyproxy", "-d", "-c", config});
    // Running only once the log shows the listening line, not merely once the process has started.
    m_running = m_process->started() && m_process->wait_for_output(kListening);
}

TinyProxy::~TinyProxy() {
    m_process.reset();
}

std::string TinyProxy::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

std::string TinyProxy::address() const {
    return "http://" + host();
}

bool TinyProxy::saw_request_for(std::string_view url) {
    return m_process && m_process->wait_for_output(std::string(kRequestLine) + std::string(url));
}

bool TinyProxy::has_seen_request_for(std::string_view url) const {
    return m_process && m_process->output().find(std::string(kRequestLine) + std::string(url)) !=
                            std::string::npos;
}

bool TinyProxy::stop() {
    if (m_process) {
        m_process->stop();
    }
    m_running = false;
    // emplace replaces any RefusingPort left from an earlier stop.
    m_stopped_port.emplace(m_port);
    return m_stopped_port->bound();
}

} // namespace velluno::test_support
