#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velluno::net_testing {

// A loopback server that keeps each connection open and answers every request
// on it with a fixed "ok" answer, recording which connection carried the exact
// bytes of each request. Requests for a held path get no answer.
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

    // Requests whose request line holds `path` are recorded, never answered.
    void hold_requests_for(std::string path);
    // Each blocks until what it waits for has happened; false after a bound
    // far beyond any healthy exchange. Connections are numbered as in Request.
    bool wait_for_requests(std::size_t count) const;
    bool wait_for_client_to_close(int connection) const;
    // Closes every connection from this side, as a server giving up would.
    void let_connections_go();

private:
    void accept_connections();
    void serve_connection(int connection, int number);
    // Records the request; false when it is held.
    bool take_request(int connection, std::string bytes);
    void closed_by_client(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_letting_go{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::string m_held_path;
    std::vector<Request> m_requests;
    std::vector<int> m_closed_by_client;
    int m_connections = 0;
    std::vector<std::thread> m_connection_threads; // guarded by m_mutex
    std::thread m_acceptor;
};

} // namespace velluno::net_testing
