#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace velluno::net_testing {

// A server on a free loopback port that records the exact bytes of every
// request and answers each connection with the next scripted bytes, then
// closes it. The last answer given also serves any further connection.
class RawHttpServer final {
public:
    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;
    // "127.0.0.1:<port>", as a host of the service.
    std::string host() const;

    void answer(std::string bytes);
    // A connection whose request holds `piece` takes the next of the answers
    // given for that piece, ahead of the others: exchanges that run at the
    // same time get their own answers in whichever order they come.
    void answer_when(std::string piece, std::string bytes);
    // The next connection is read but never answered, and stays open.
    void hold_next();
    // The next connection gets `bytes`, then nothing more, and stays open.
    void answer_then_hold(std::string bytes);
    // Blocks until `count` requests have come in; false after a bound far
    // beyond any healthy exchange.
    bool wait_for_requests(std::size_t count) const;

    std::vector<std::string> requests() const;
    int connections() const;

private:
    void serve();
    void serve_connection(int connection);
    std::string read_request(int connection) const;
    struct Reply {
        std::string bytes;
        bool hold = false; // keep the connection open once the bytes are sent
    };

    Reply next_reply(const std::string& request);

    int m_port = 0; // set while the listener is made, so declared first
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_request_came;
    std::deque<Reply> m_replies;
    std::vector<std::pair<std::string, std::deque<Reply>>> m_replies_by_piece;
    Reply m_last_reply;
    std::vector<std::string> m_requests;
    std::vector<int> m_held;
    int m_connections = 0;
    std::thread m_thread;
};

// "HTTP/1.1 200 OK", the given header lines (each ending in "\r\n"), a
// Content-Length for `body`, "Connection: close", the empty line and the body.
std::string ok_answer(std::string_view header_lines, std::string_view body);

} // namespace velluno::net_testing
