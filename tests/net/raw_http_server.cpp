/*
 * Runs a loopback HTTP server for tests on one thread that serves one connection at a time. It
 * reads a single request until its header and Content-Length body are in, records it, and sends a
 * reply chosen from what the test queued. Then it closes the connection or, for a held reply,
 * keeps it open until the server is destroyed. Replies tied to a piece of request text come before
 * the general queue, whose last reply repeats once the queue runs dry.
 */
#include "tests/net/raw_http_server.h"

#include "tests/support/loopback_socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velluno::net_testing {
namespace {

constexpr int kPollMillis = 20;
constexpr auto kRequestWaitBound = std::chrono::seconds(30);
constexpr std::string_view kLoopback = "127.0.0.1";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// The leading CRLF makes the key match only at the start of a header line, and it is lower case
// because the header is lowered before the search.
constexpr std::string_view kLengthKey = "\r\ncontent-length:";

// A socket bound to a free loopback port.
int bound_socket(int& port) {
    const int fd = test_support::bind_loopback_socket(port);
    if (fd < 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    return fd;
}

bool readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, kPollMillis) > 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The bytes a request still owes after its header, by its Content-Length.
std::size_t body_length(const std::string& request) {
    const std::size_t header_end = request.find(kHeaderEnd);
    const std::string head = lower(request.substr(0, header_end));
    const std::size_t key = head.find(kLengthKey);
    // stoul skips the space after the colon and stops at the CR: "Content-Length: 12\r\n" gives
    // 12.
    return key == std::string::npos ? 0 : std::stoul(head.substr(key + kLengthKey.size()));
}

bool complete(const std::string& request) {
    const std::size_t header_end = request.find(kHeaderEnd);
    // With a 40-byte header that includes its empty line and Content-Length 5, the request is
    // complete at 45 bytes. body_length runs only once the header end has been found.
    return header_end != std::string::npos &&
           request.size() >= header_end + kHeaderEnd.size() + body_length(request);
}

void send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // On an error or a zero-byte write, the rest is dropped without notice; MSG_NOSIGNAL makes
        // a closed peer an error instead of SIGPIPE.
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

RawHttpServer::RawHttpServer() : m_listener(bound_socket(m_port)) {
    if (::listen(m_listener, 16) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    m_thread = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
    m_stopping = true;
    // The serving thread is joined before the held sockets are closed, so nothing writes to m_held
    // any more.
    m_thread.join();
    for (const int held : m_held) {
        ::close(held);
    }
    ::close(m_listener);
}

std::string RawHttpServer::url(std::string_view path) const {
    return "http://" + host() + std::string(path);
}

std::string RawHttpServer::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

void RawHttpServer::answer(std::string bytes) {
    const std::lock_guard lock(m_mutex);
    m_replies.push_back(Reply{std::move(bytes), false});
}

void RawHttpServer::answer_when(std::string piece, std::string bytes) {
    const std::lock_guard lock(m_mutex);
    // Pieces keep their first-seen order; a repeated piece adds to its own queue, and next_reply
    // tries the pieces in this order.
    for (auto& [known, replies] : m_replies_by_piece) {
        if (known == piece) {
            replies.push_back(Reply{std::move(bytes), false});
            return;
        }
    }
    m_replies_by_piece.emplace_back(std::move(piece),
                                    std::deque<Reply>{Reply{std::move(bytes), false}});
}

void RawHttpServer::hold_next() {
    // An empty held reply sends nothing and leaves the connection open, so the client is left
    // waiting.
    answer_then_hold({});
}

void RawHttpServer::answer_then_hold(std::string bytes) {
    const std::lock_guard lock(m_mutex);
    m_replies.push_back(Reply{std::move(bytes), true});
}

bool RawHttpServer::wait_for_requests(std::size_t count) const {
    std::unique_lock lock(m_mutex);
    return m_request_came.wait_for(lock, kRequestWaitBound,
                                   [this, count] { return m_requests.size() >= count; });
}

std::vector<std::string> RawHttpServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

int RawHttpServer::connections() const {
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

void RawHttpServer::serve() {
    while (!m_stopping) {
        if (!readable(m_listener)) {
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            // The next connection waits in the listen backlog until this one has been read,
            // answered, and closed or held.
            serve_connection(connection);
        }
    }
}

void RawHttpServer::serve_connection(int connection) {
    {
        const std::lock_guard lock(m_mutex);
        ++m_connections;
    }
    // If the client closes or the server stops first, the partial or empty request is still
    // recorded and answered.
    const std::string request = read_request(connection);
    Reply reply;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        reply = next_reply(request);
    }
    m_request_came.notify_all();
    send_all(connection, reply.bytes);
    if (reply.hold) {
        const std::lock_guard lock(m_mutex);
        m_held.push_back(connection);
        return;
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

std::string RawHttpServer::read_request(int connection) const {
    std::string request;
    char buffer[4096];
    while (!m_stopping && !complete(request)) {
        if (!readable(connection)) {
            continue;
        }
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return request;
}

RawHttpServer::Reply RawHttpServer::next_reply(const std::string& request) {
    for (auto& [piece, replies] : m_replies_by_piece) {
        // A piece matches anywhere in the request, body included; once its queue is empty, that
        // piece's replies are not repeated.
        if (!replies.empty() && request.find(piece) != std::string::npos) {
            Reply reply = std::move(replies.front());
            replies.pop_front();
            return reply;
        }
    }
    if (!m_replies.empty()) {
        // Only replies from the general queue become the repeated one. After answer("A") and
        // answer("B"), requests get A, then B, then B again; with nothing ever queued, they get a
        // default Reply.
        m_last_reply = m_replies.front();
        m_replies.pop_front();
    }
    return m_last_reply;
}

std::string ok_answer(std::string_view header_lines, std::string_view body) {
    return "HTTP/1.1 200 OK\r\n" + std::string(header_lines) +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
}

} // namespace velluno::net_testing
