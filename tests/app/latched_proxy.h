#pragma once

#include "net/service_hosts.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velluno::test {

// A loopback server that stands between the program and the stand-in
// service. It passes each request on and hands the answer back, with the
// service's own host in it turned into this server's, so that pictures come
// through here too. The test controls it with latches: a held request waits
// until the test releases it, and the server notes when the program gives up
// on a held request by closing its connection. A request may also get scripted
// bytes in place of the service's answer. Requests are told apart by a piece
// of their request line, such as "kg_ugc_getdetail" or "start=2".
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

    // How many requests holding `piece` have come in, and how many of those
    // held were given up by the program before their release.
    int requests(const std::string& piece) const;
    int abandoned(const std::string& piece) const;

private:
    struct Script {
        std::string bytes;
        bool keep_open = false;
    };

    void accept_connections();
    void serve(int connection);
    // False when the program closed the connection before the release.
    bool wait_while_held(int connection, const std::string& line);
    std::string upstream_answer(const std::string& request) const;

    std::string m_upstream;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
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
