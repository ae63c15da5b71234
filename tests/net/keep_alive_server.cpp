/*
 * Runs a loopback HTTP server for tests. An acceptor thread gives each accepted socket its own
 * thread, which answers request after request until the client closes, let_connections_go is
 * called, or the server is destroyed. Connection threads record each request and each client close
 * under m_mutex and signal m_changed, which the wait_for_ methods block on with a bound. Tests set
 * a held path before sending, then read requests() and connections() to see what arrived on which
 * connection.
 */
#include "tests/net/keep_alive_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace velluno::net_testing {
namespace {

// Every loop polls with this timeout, so it notices m_stopping or m_letting_go within about 20 ms
// even when no bytes come.
constexpr int kPollMillis = 20;
constexpr auto kWaitBound = std::chrono::seconds(30);
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
// Sent in one write, so that no answer waits on a delayed acknowledgement.
constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

bool readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, kPollMillis) > 0;
}

} // namespace

KeepAliveServer::KeepAliveServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero so the kernel picks a free one, which getsockname then reads back into
    // address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::listen(m_listener, 16) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept_connections(); });
}

// The acceptor is joined first so that no thread is added to m_connection_threads while they are
// joined without the lock.
KeepAliveServer::~KeepAliveServer() {
    m_stopping = true;
    m_acceptor.join();
    for (std::thread& thread : m_connection_threads) {
        thread.join();
    }
    ::close(m_listener);
}

std::string KeepAliveServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<KeepAliveServer::Request> KeepAliveServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

int KeepAliveServer::connections() const {
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

void KeepAliveServer::hold_requests_for(std::string path) {
    const std::lock_guard lock(m_mutex);
    m_held_path = std::move(path);
}

bool KeepAliveServer::wait_for_requests(std::size_t count) const {
    std::unique_lock lock(m_mutex);
    // wait_for checks the predicate again at the bound, so it returns true if the count was
    // reached just as time ran out.
    return m_changed.wait_for(lock, kWaitBound,
                              [this, count] { return m_requests.size() >= count; });
}

bool KeepAliveServer::wait_for_client_to_close(int connection) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kWaitBound, [this, connection] {
        return std::find(m_closed_by_client.begin(), m_closed_by_client.end(), connection) !=
               m_closed_by_client.end();
    });
}

void KeepAliveServer::let_connections_go() {
    m_letting_go = true;
}

void KeepAliveServer::accept_connections() {
    while (!m_stopping) {
        if (!readable(m_listener)) {
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        const std::lock_guard lock(m_mutex);
        // Pre-increment numbers the first connection 1, matching Request::connection.
        const int number = ++m_connections;
        m_connection_threads.emplace_back(
            [this, connection, number] { serve_connection(connection, number); });
    }
}

// Requests here carry no body: each ends with the empty line.
void KeepAliveServer::serve_connection(int connection, int number) {
    std::string pending;
    char buffer[4096];
    while (!m_stopping && !m_letting_go) {
        // Complete requests already buffered are taken before reading more, so two requests that
        // arrive in one recv are answered one after the other, in order.
        const std::size_t end = pending.find(kHeaderEnd);
        if (end != std::string::npos) {
            if (take_request(number, pending.substr(0, end + kHeaderEnd.size()))) {
                ::send(connection, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
            }
            // The request leaves the buffer even when it is held, so later requests on the same
            // connection are still parsed.
            pending.erase(0, end + kHeaderEnd.size());
            continue;
        }
        if (!readable(connection)) {
            continue;
        }
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative count an error; both are recorded as a close by
        // the client. Leaving through let_connections_go records nothing.
        if (count <= 0) {
            closed_by_client(number);
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(connection);
}

bool KeepAliveServer::take_request(int connection, std::string bytes) {
    bool held = false;
    {
        const std::lock_guard lock(m_mutex);
        const std::string_view request_line =
            std::string_view(bytes).substr(0, bytes.find(kLineEnd));
        // Only the request line is searched, as a substring: a held path "/slow" matches "GET
        // /slow?x HTTP/1.1". An empty held path holds nothing, and held requests are still
        // recorded.
        held = !m_held_path.empty() && request_line.find(m_held_path) != std::string_view::npos;
        m_requests.push_back(Request{connection, std::move(bytes)});
    }
    m_changed.notify_all();
    return !held;
}

void KeepAliveServer::closed_by_client(int connection) {
    {
        const std::lock_guard lock(m_mutex);
        m_closed_by_client.push_back(connection);
    }
    m_changed.notify_all();
}

} // namespace velluno::net_testing
