#pragma once

#include "tests/support/logged_process.h"
#include "tests/support/refusing_port.h"
#include "tests/support/scratch_folder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velluno::test_support {

// A real forward proxy, tinyproxy, on a free loopback port with a
// configuration written for it, logging every request it receives.
class TinyProxy final {
public:
    TinyProxy();
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    // Whether it accepts connections.
    bool running() const { return m_running; }
    // "127.0.0.1:<port>", and "http://127.0.0.1:<port>" for the variables.
    std::string host() const;
    std::string address() const;
    // Waits until the proxy has logged a request for `url` (as the proxy
    // receives it: "http://host:port/path"); false when it never comes.
    bool saw_request_for(std::string_view url);
    // Whether such a request is among those it logged so far.
    bool has_seen_request_for(std::string_view url) const;
    // Stops the proxy and keeps its port refusing connections, so that no
    // other program answers in its place; false when the port could not be kept.
    bool stop();

private:
    ScratchFolder m_folder;
    int m_port = 0;
    std::unique_ptr<LoggedProcess> m_process;
    std::optional<RefusingPort> m_stopped_port;
    bool m_running = false;
};

} // namespace velluno::test_support
