#pragma once

#include "net/service_hosts.h"
#include "tests/support/refusing_port.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velluno::test {

// The body of an HTTP answer (after its empty line), and the answer with
// another body under the same head, its Content-Length told anew. An answer
// without its empty line, such as none at all, has no body and takes none.
std::string body_of(const std::string& answer);
std::string with_body(const std::string& answer, const std::string& body);

// A loopback server that stands between the program and the stand-in
// service. It passes each request on and hands the answer back, with the
// service's own host in it turned into this server's, so that pictures come
// through here too. The test controls it with latches: a held request waits
// until the test releases it, and the server notes when the program gives up
// on a held request by closing its connection. A request may also get scripted
// bytes in place of the service's answer. Requests are told apart by a piece
// of their request line, such as "kg_ugc_getdetail" or "start=2". A client
// that closes its connection before its request head is complete made no
// request: the server closes the connection and counts nothing.
class LatchedProxy final {
public:
    // `upstream` is the stand-in service's "127.0.0.1:<port>".
    explicit LatchedProxy(std::string upstream);
    ~LatchedProxy();
    LatchedProxy(const LatchedProxy&) = delete;
    LatchedProxy& operator=(const LatchedProxy&) = delete;

    bool listening() const { return m_port > 0; }
    // "127.0.0.1:<port>"; both hosts of the program point here.
    std::string host() const;
    ServiceHosts hosts() const;

    // Requests whose line holds `piece` wait from now on until released.
    void hold(const std::string& piece);
    // Lets the waiting and later requests of `piece` through.
    void release(const std::string& piece);
    // Requests whose line holds `piece` get `bytes`; with `keep_open` the
    // connection then stays open without another byte.
    void reply_with(const std::string& piece, std::string bytes, bool keep_open = false);
    // Makes the bytes for a request from its request line and the service's
    // own answer to it (with this proxy's host in it).
    using Rewrite =
        std::function<std::string(const std::string& line, const std::string& service_answer)>;
    // Requests whose line holds `piece` get what `rewrite` makes; with a
    // `drip_period` the bytes go out one at a time, one per period, and the
    // connection stays open until the program gives up on it.
    void reply_from_service(const std::string& piece, Rewrite rewrite,
                            std::chrono::milliseconds drip_period = {});
    // From now on the proxy's port refuses every connection; the port stays
    // bound, so no other program takes it meanwhile.
    void refuse_connections();

    // How many requests holding `piece` have come in, and how many of those
    // held were given up by the program before their release.
    int requests(const std::string& piece) const;
    int abandoned(const std::string& piece) const;

private:
    struct Script {
        std::string bytes;
        bool keep_open = false;
        Rewrite rewrite; // when set, makes the bytes in place of `bytes`
        std::chrono::milliseconds drip_period{};
    };

    void accept_connections();
    void serve(int connection);
    // False when the program closed the connection before the release.
    bool wait_while_held(int connection, const std::string& line);
    std::string upstream_answer(const std::string& request) const;
    void drip(int connection, const std::string& bytes, std::chrono::milliseconds period);
    // Run by the acceptor once refusing is asked for.
    void start_refusing();

    std::string m_upstream;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_refuse{false};
    std::optional<test_support::RefusingPort> m_refusing;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::string> m_held;
    std::map<std::string, Script> m_scripts;
    std::vector<std::string> m_lines;
    std::map<std::string, int> m_abandoned;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace velluno::test
