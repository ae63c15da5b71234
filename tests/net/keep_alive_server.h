#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velluno::net_testing {

// A loopback server that keeps each connection open and answers every request
// on it with a fixed "ok" answer, recording which connection carried the exact
// bytes of each request.
class KeepAliveServer final {
public:
    struct Request {
        int connection = 0; // counted from 1 in the order of acceptance
        std::string bytes;
    };

    KeepAliveServer();
    ~KeepAliveServer();
    KeepAliveServer(const KeepAliveServer&) = delete;
    KeepAliveServer& operator=(const KeepAliveServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;
    std::vector<Request> requests() const;
    int connections() const;

private:
    void accept_connections();
    void serve_connection(int connection, int number);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    int m_connections = 0;
    std::vector<std::thread> m_connection_threads; // guarded by m_mutex
    std::thread m_acceptor;
};

} // namespace velluno::net_testing
