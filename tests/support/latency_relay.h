#pragma once

#include "tests/support/paced_direction.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velluno::test_support {

// A link as slow as a distant service's: the round trip it adds, and the
// bandwidth of each connection, each way.
struct LinkShape {
    std::chrono::microseconds round_trip;
    std::int64_t bits_per_second;
};

// What came into the relay: the connections opened to it, the HTTP requests
// sent over them (each request head, told by its empty line), and the bytes
// it took in from the clients and from the target, held or passed on.
struct RelayCounts {
    int connections = 0;
    int requests = 0;
    std::int64_t bytes_from_clients = 0;
    std::int64_t bytes_from_target = 0;
};

// A TCP relay on a loopback port in front of a target on another: every
// connection to it is passed on to the target over a connection of its own,
// and each direction holds its bytes back half the round trip and lets them
// through no faster than the bandwidth; a client's first bytes also wait a
// round trip for the handshake, so a new connection costs what it would far
// away. The end of a stream is passed on after the bytes before it; a
// connection goes once both ends have finished.
class LatencyRelay final {
public:
    LatencyRelay(int target_port, LinkShape shape);
    // Closes every relayed connection and stops.
    ~LatencyRelay();
    LatencyRelay(const LatencyRelay&) = delete;
    LatencyRelay& operator=(const LatencyRelay&) = delete;

    bool listening() const { return m_port > 0; }
    int port() const { return m_port; }
    // "127.0.0.1:<port>".
    std::string host() const;
    RelayCounts counts() const;
    // Waits until `reached` holds of the counts, at most `bound`; whether it did.
    bool wait_for_counts(const std::function<bool(const RelayCounts&)>& reached,
                         std::chrono::milliseconds bound) const;

private:
    struct Connection;

    void accept_connections();
    void relay(int from, int to, bool from_client, Connection& connection);
    void count(const std::function<void(RelayCounts&)>& change);

    int m_target_port;
    LinkShape m_shape;
    int m_port = 0;
    int m_listener = -1;
    // Written once to wake and stop every thread.
    int m_stop = -1;
    mutable std::mutex m_counts_mutex;
    mutable std::condition_variable m_counts_changed;
    RelayCounts m_counts;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_relayed;
    std::thread m_acceptor;
};

} // namespace velluno::test_support
