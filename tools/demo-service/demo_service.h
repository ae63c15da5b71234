#pragma once

#include "tools/demo-service/sample_singers.h"

#include <memory>
#include <string>
#include <string_view>

namespace velluno::demo {

// The highest port the service listens on; it keeps its own, as it uses none
// of the program's code.
inline constexpr int kHighestPort = 65535;

// The loopback address the service listens on.
enum class Loopback { ipv4, ipv6 };

// The stand-in karaoke service: serves the CGI and the web host on 127.0.0.1
// (or ::1) from a background thread until stopped or destroyed. Each started service
// counts plays afresh from the sample counts.
class DemoService final {
public:
    DemoService();
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // Listens on `port` (0: any free port) of `loopback`; returns the bound
    // port, or -1 when the port is taken or out of range or the service is
    // already listening. The answers name the pictures and recordings under
    // `media_origin` ("https://host:port"), as a service whose media come from
    // another host; empty: under the service itself, over http.
    int start(int port = 0, Loopback loopback = Loopback::ipv4, std::string_view media_origin = {});
    // Waits for the requests in progress; a stopped service may be started again.
    void stop();
    // "127.0.0.1:<port>" (or "[::1]:<port>") while started, empty text otherwise.
    std::string host() const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};

} // namespace velluno::demo
