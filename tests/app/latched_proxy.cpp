/*
 * Runs a loopback HTTP proxy for tests that forwards each request to an upstream service and can
 * stall, replace, trickle or refuse the answers. The constructor starts an accepting thread, which
 * starts one thread per connection; these threads share the held pieces, scripts, recorded request
 * lines, abandon counts and kept-open sockets, all guarded by one mutex and one condition
 * variable. A test calls hold or reply_with before the matching request arrives, then release,
 * requests or abandoned to steer and observe it. Every answer from the service has the service's
 * host in its body replaced by the proxy's own, so follow-up links also go through the proxy.
 */
#include "tests/app/latched_proxy.h"

#include "tests/support/loopback_socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velluno::test {

namespace {

constexpr auto kLoopback = "127.0.0.1";
// Poll timeout for every wait loop: the threads recheck the stop and refuse flags at least this
// often.
constexpr int kPollMillis = 10;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLengthKey = "content-length:";
constexpr std::string_view kCloseLine = "Connection: close\r\n";

// On failure the port is reset to 0, even when a socket was created but listen failed.
int listening_socket(int& port) {
    const int fd = test_support::bind_loopback_socket(port);
    if (fd < 0 || ::listen(fd, 16) != 0) {
        port = 0;
    }
    return fd;
}

int connect_to(const std::string& host_and_port) {
    const std::size_t colon = host_and_port.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port =
        htons(static_cast<std::uint16_t>(std::stoi(host_and_port.substr(colon + 1))));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// False both on timeout and on a poll error.
bool readable(int fd, int millis) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, millis) > 0;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; the loop
// stops at the first failed send.
void send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Relies on the peer closing the connection, which the Connection: close line in upstream_answer
// asks for.
std::string read_until_closed(int fd) {
    std::string bytes;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool has_complete_head(const std::string& message) {
    return message.find(kHeaderEnd) != std::string::npos;
}

// The program's requests are GETs: the head is all there is. Nothing when the
// client closes the connection, or the proxy stops, before the head is complete.
std::optional<std::string> read_request_head(int fd, const std::atomic<bool>& stopping) {
    std::string request;
    char buffer[4096];
    // Polling before each recv keeps the stop flag checked every kPollMillis.
    while (!stopping && !has_complete_head(request)) {
        if (!readable(fd, kPollMillis)) {
            continue;
        }
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return has_complete_head(request) ? std::optional(request) : std::nullopt;
}

// The next search starts after the inserted text, so a `to` that contains `from` is not replaced
// again: "a" to "aa" in "a" gives "aa" and stops.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The answer with `from` turned into `to` in its body, and its length told anew.
std::string with_host_replaced(const std::string& answer, const std::string& from,
                               const std::string& to) {
    std::string body = body_of(answer);
    replace_all(body, from, to);
    return with_body(answer, body);
}

bool any_piece_in(const std::vector<std::string>& pieces, const std::string& line) {
    return std::any_of(pieces.begin(), pieces.end(), [&line](const std::string& piece) {
        return line.find(piece) != std::string::npos;
    });
}

} // namespace

// Empty when the answer has no blank line ending its head.
std::string body_of(const std::string& answer) {
    if (!has_complete_head(answer)) {
        return {};
    }
    return answer.substr(answer.find(kHeaderEnd) + kHeaderEnd.size());
}

std::string with_body(const std::string& answer, const std::string& body) {
    if (!has_complete_head(answer)) {
        return answer;
    }
    // Keeps the last header's CRLF but not the blank line, so every line in old_head ends in CRLF.
    const std::string old_head = answer.substr(0, answer.find(kHeaderEnd) + kLineEnd.size());
    std::string head;
    for (std::size_t start = 0; start < old_head.size();) {
        const std::size_t end = old_head.find(kLineEnd, start) + kLineEnd.size();
        const std::string line = old_head.substr(start, end - start);
        // Matched case-insensitively: "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello" with
        // body "hi!" becomes "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhi!".
        head += lower(line).starts_with(kLengthKey)
                    ? "Content-Length: " + std::to_string(body.size()) + "\r\n"
                    : line;
        start = end;
    }
    return head + std::string(kLineEnd) + body;
}

LatchedProxy::LatchedProxy(std::string upstream)
    : m_upstream(std::move(upstream)), m_listener(listening_socket(m_port)) {
    if (listening()) {
        m_acceptor = std::thread([this] { accept_connections(); });
    }
}

LatchedProxy::~LatchedProxy() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    // The acceptor is joined first, so no connection thread is appended while the loop below joins
    // them.
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    // Sockets kept open by scripts are only closed here.
    for (const int fd : m_open) {
        ::close(fd);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}

std::string LatchedProxy::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

ServiceHosts LatchedProxy::hosts() const {
    // Both the CGI and the web host point at the proxy.
    return ServiceHosts{host(), host()};
}

void LatchedProxy::hold(const std::string& piece) {
    const std::lock_guard lock(m_mutex);
    m_held.push_back(piece);
}

void LatchedProxy::release(const std::string& piece) {
    {
        const std::lock_guard lock(m_mutex);
        std::erase(m_held, piece);
    }
    m_released.notify_all();
}

void LatchedProxy::reply_with(const std::string& piece, std::string bytes, bool keep_open) {
    const std::lock_guard lock(m_mutex);
    // keep_open leaves the connection open after the bytes, so the program never sees the answer
    // end.
    m_scripts[piece] = Script{std::move(bytes), keep_open, {}, {}};
}

void LatchedProxy::reply_from_service(const std::string& piece, Rewrite rewrite,
                                      std::chrono::milliseconds drip_period) {
    const std::lock_guard lock(m_mutex);
    // A drip period above zero also keeps the connection open afterwards.
    m_scripts[piece] = Script{{}, drip_period.count() > 0, std::move(rewrite), drip_period};
}

// Counts request lines recorded before any hold, so held and abandoned requests are included.
int LatchedProxy::requests(const std::string& piece) const {
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [&piece](const std::string& line) {
            return line.find(piece) != std::string::npos;
        }));
}

int LatchedProxy::abandoned(const std::string& piece) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_abandoned.find(piece);
    return found == m_abandoned.end() ? 0 : found->second;
}

// Blocks until the accepting thread has closed the listener, after which new connections to the
// port are refused.
void LatchedProxy::refuse_connections() {
    m_refuse = true;
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return m_refusing.has_value() || m_stopping; });
}

void LatchedProxy::start_refusing() {
    ::close(m_listener);
    m_listener = -1;
    {
        const std::lock_guard lock(m_mutex);
        m_refusing.emplace(m_port);
    }
    m_released.notify_all();
}

void LatchedProxy::accept_connections() {
    while (!m_stopping) {
        if (m_refuse) {
            start_refusing();
            return;
        }
        if (!readable(m_listener, kPollMillis)) {
            continue;
        }
        // Connection threads are appended under the lock because the destructor reads the same
        // list.
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            const std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, connection] { serve(connection); });
        }
    }
}

void LatchedProxy::serve(int connection) {
    const std::optional<std::string> head = read_request_head(connection, m_stopping);
    if (!head) {
        ::close(connection);
        return;
    }
    const std::string& request = *head;
    const std::string line = request.substr(0, request.find(kLineEnd));
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before waiting, so requests sees a held request at once.
        m_lines.push_back(line);
    }
    if (!wait_while_held(connection, line)) {
        ::close(connection);
        return;
    }
    std::optional<Script> script;
    {
        const std::lock_guard lock(m_mutex);
        // When several pieces match the line, the one met last in the map's iteration wins.
        for (const auto& [piece, scripted] : m_scripts) {
            if (line.find(piece) != std::string::npos) {
                script = scripted;
            }
        }
    }
    if (!script) {
        send_all(connection, upstream_answer(request));
    } else if (script->rewrite && script->drip_period.count() > 0) {
        drip(connection, script->rewrite(line, upstream_answer(request)), script->drip_period);
    } else {
        send_all(connection,
                 script->rewrite ? script->rewrite(line, upstream_answer(request)) : script->bytes);
    }
    if (script && script->keep_open) {
        const std::lock_guard lock(m_mutex);
        m_open.push_back(connection);
        return;
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

// Returns false when the proxy stops or the program closes the connection while the line is held.
bool LatchedProxy::wait_while_held(int connection, const std::string& line) {
    std::unique_lock lock(m_mutex);
    while (!m_stopping && any_piece_in(m_held, line)) {
        // Wakes on release or every kPollMillis to check whether the client has gone.
        m_released.wait_for(lock, std::chrono::milliseconds(kPollMillis));
        char byte = 0;
        // MSG_PEEK leaves any bytes in place; a recv of 0 or less on a readable socket means the
        // client closed or failed, and each held piece in the line counts one abandonment.
        if (readable(connection, 0) && ::recv(connection, &byte, 1, MSG_PEEK) <= 0) {
            for (const std::string& piece : m_held) {
                if (line.find(piece) != std::string::npos) {
                    ++m_abandoned[piece];
                }
            }
            return false;
        }
    }
    return !m_stopping;
}

// One byte per period until all are sent, the program closes the
// connection or the proxy stops.
void LatchedProxy::drip(int connection, const std::string& bytes,
                        std::chrono::milliseconds period) {
    for (const char byte : bytes) {
        if (::send(connection, &byte, 1, MSG_NOSIGNAL) != 1) {
            return;
        }
        std::unique_lock lock(m_mutex);
        // The wait ends early with true once the proxy stops.
        if (m_released.wait_for(lock, period, [this] { return m_stopping.load(); })) {
            return;
        }
    }
}

// The service's answer, asked for on a connection of its own that it closes.
std::string LatchedProxy::upstream_answer(const std::string& request) const {
    const int upstream = connect_to(m_upstream);
    // A failed connect yields an empty answer, which serve still sends.
    if (upstream < 0) {
        return {};
    }
    const std::size_t first_line_end = request.find(kLineEnd) + kLineEnd.size();
    // Inserts Connection: close after the request line so read_until_closed ends when the service
    // finishes.
    send_all(upstream, request.substr(0, first_line_end) + std::string(kCloseLine) +
                           request.substr(first_line_end));
    const std::string answer = read_until_closed(upstream);
    ::close(upstream);
    return with_host_replaced(answer, m_upstream, host());
}

} // namespace velluno::test
