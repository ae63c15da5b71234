/*
 * Passes each connection accepted on a loopback listener on to a new connection to the target
 * port. Each connection gets two threads, one per direction. Each thread reads its socket, holds
 * every chunk until the PacedDirection for that direction says it falls due, and then writes it
 * on. An acceptor thread and every relay thread poll the same stop eventfd, so the one write in
 * the destructor wakes all of them before they are joined. Counts are changed under a mutex and
 * announced through a condition variable, so a test can block until they reach a value.
 */
#include "tests/support/latency_relay.h"

#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <ctime>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velluno::test_support {

namespace {

using Clock = PacedDirection::Clock;

// Listen backlog for connections not yet accepted.
constexpr int kBacklog = 64;
// Largest single recv; each recv that returns bytes becomes one held entry with one due time.
constexpr std::size_t kChunkBytes = 16 * 1024;
// The blank line that ends an HTTP request head.
constexpr std::string_view kHeadEnd = "\r\n\r\n";

// Small writes go at once: the delay is the relay's to add, not Nagle's.
void send_at_once(int socket) {
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

int connect_to(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (socket >= 0 &&
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Loops until every byte is written, retrying on EINTR. False on an error or a send of zero bytes.
// MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
// test process.
bool send_all(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// How long to wait for the first held bytes to fall due; null for no bound.
const timespec* wait_until(const std::deque<std::pair<Clock::time_point, std::string>>& held,
                           timespec& room) {
    if (held.empty()) {
        return nullptr;
    }
    // Clamped at zero, so an overdue entry gives a zero timeout and ppoll returns at once; e.g.
    // 1.5 s left gives tv_sec 1, tv_nsec 500000000.
    const auto left = std::max(Clock::duration::zero(), held.front().first - Clock::now());
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    room.tv_sec = nanos / 1'000'000'000;
    room.tv_nsec = nanos % 1'000'000'000;
    return &room;
}

// Counts the request heads in a stream that comes in pieces.
class HeadCounter final {
public:
    // Counts each blank line found in the kept tail plus the new bytes, erasing through it.
    // Afterwards only the last three bytes are kept, so a terminator split across reads is still
    // found. For example, a piece ending "\r\n\r" leaves that tail, and a next piece starting "\n"
    // completes one head.
    int count_in(std::string_view bytes) {
        m_tail.append(bytes);
        int heads = 0;
        for (std::size_t at = m_tail.find(kHeadEnd); at != std::string::npos;
             at = m_tail.find(kHeadEnd)) {
            ++heads;
            m_tail.erase(0, at + kHeadEnd.size());
        }
        // Shorter tails are kept whole; they may be the start of a terminator.
        if (m_tail.size() >= kHeadEnd.size()) {
            m_tail.erase(0, m_tail.size() - (kHeadEnd.size() - 1));
        }
        return heads;
    }

private:
    // Unmatched bytes carried between calls, never longer than the terminator less one after a
    // call.
    std::string m_tail;
};

} // namespace

// The two sockets of a relayed connection and a thread for each direction;
// the direction that finishes second closes both sockets.
struct LatencyRelay::Connection {
    int client = -1;
    int target = -1;
    // Accept time; the client direction's first bytes are held from here.
    Clock::time_point opened;
    // Number of directions that have ended, 0 to 2.
    std::atomic<int> finished{0};
    std::thread to_target;
    std::thread to_client;

    void finish_direction() {
        // fetch_add returns the old value, so only the second direction to finish sees 1 and
        // closes. Neither direction ever reads or writes a descriptor the other has already
        // closed.
        if (finished.fetch_add(1) == 1) {
            ::close(client);
            ::close(target);
        }
    }
};

// bind_loopback_socket fills m_port. On any failure m_port goes back to 0, so listening() is
// false, and no acceptor thread is started.
LatencyRelay::LatencyRelay(int target_port, LinkShape shape)
    : m_target_port(target_port), m_shape(shape), m_stop(::eventfd(0, EFD_CLOEXEC)) {
    m_listener = bind_loopback_socket(m_port);
    if (m_listener < 0 || m_stop < 0 || ::listen(m_listener, kBacklog) != 0) {
        m_port = 0;
        return;
    }
    m_acceptor = std::thread([this] { accept_connections(); });
}

// The eventfd is written and never read, so it stays readable and every poller sees POLLIN. The
// acceptor is joined first, so m_relayed no longer grows while each connection's two threads are
// joined.
LatencyRelay::~LatencyRelay() {
    const std::uint64_t one = 1;
    if (m_stop >= 0) {
        static_cast<void>(::write(m_stop, &one, sizeof one));
    }
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    for (const std::unique_ptr<Connection>& connection : m_relayed) {
        connection->to_target.join();
        connection->to_client.join();
    }
    if (m_listener >= 0) {
        ::close(m_listener);
    }
    if (m_stop >= 0) {
        ::close(m_stop);
    }
}

std::string LatencyRelay::host() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

// Returns a copy taken under the lock, consistent across all four fields.
RelayCounts LatencyRelay::counts() const {
    const std::lock_guard lock(m_counts_mutex);
    return m_counts;
}

bool LatencyRelay::wait_for_counts(const std::function<bool(const RelayCounts&)>& reached,
                                   std::chrono::milliseconds bound) const {
    std::unique_lock lock(m_counts_mutex);
    // The predicate is checked under the lock on each wake; at the bound the result is its last
    // value.
    return m_counts_changed.wait_for(lock, bound, [&] { return reached(m_counts); });
}

// Waiters are notified after the lock is released, so they can take it at once.
void LatencyRelay::count(const std::function<void(RelayCounts&)>& change) {
    {
        const std::lock_guard lock(m_counts_mutex);
        change(m_counts);
    }
    m_counts_changed.notify_all();
}

void LatencyRelay::accept_connections() {
    std::array<pollfd, 2> watched{pollfd{m_listener, POLLIN, 0}, pollfd{m_stop, POLLIN, 0}};
    // The loop ends only when poll fails with an error other than EINTR.
    while (::poll(watched.data(), watched.size(), -1) >= 0 || errno == EINTR) {
        // Stop is checked before the listener, so no connection is accepted once stop is
        // signalled.
        if ((watched[1].revents & POLLIN) != 0) {
            return;
        }
        if ((watched[0].revents & POLLIN) == 0) {
            continue;
        }
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // The target connection is made before any thread starts. If it fails, the client is
        // closed and sees its connection end.
        const int target = connect_to(m_target_port);
        if (target < 0) {
            ::close(client);
            continue;
        }
        // Nagle is turned off on both sockets.
        send_at_once(client);
        send_at_once(target);
        // A connection is counted only once both sockets are open.
        count([](RelayCounts& counts) { ++counts.connections; });
        auto connection = std::make_unique<Connection>();
        connection->client = client;
        connection->target = target;
        connection->opened = Clock::now();
        // The reference stays valid after the move into m_relayed, because the unique_ptr keeps
        // the Connection at one address even when the vector grows.
        Connection& relayed = *connection;
        relayed.to_target =
            std::thread([this, &relayed] { relay(relayed.client, relayed.target, true, relayed); });
        relayed.to_client = std::thread(
            [this, &relayed] { relay(relayed.target, relayed.client, false, relayed); });
        const std::lock_guard lock(m_mutex);
        m_relayed.push_back(std::move(connection));
    }
}

// Bytes read from `from` are held until the link would have delivered them,
// then written to `to`; the end of `from` is passed on as a half-close. The
// client's first bytes could only go once its handshake had come back, a
// round trip after it connected.
void LatencyRelay::relay(int from, int to, bool from_client, Connection& connection) {
    // Each direction adds half the round trip, e.g. 40 ms of an 80 ms trip. The client direction
    // cannot deliver before opened plus a full round trip; the default time point puts no such
    // floor on the target direction.
    PacedDirection link(std::chrono::duration_cast<std::chrono::nanoseconds>(m_shape.round_trip) /
                            2,
                        m_shape.bits_per_second,
                        from_client ? connection.opened + m_shape.round_trip : Clock::time_point{});
    HeadCounter heads;
    // Held bytes, in order, each with the time it falls due; empty bytes
    // stand for the end of the stream.
    std::deque<std::pair<Clock::time_point, std::string>> held;
    // Set once `from` reached its end or failed; from then on it is no longer polled.
    bool ended = false;
    // Set when a write to `to` failed; held bytes are then dropped.
    bool broken = false;
    std::array<char, kChunkBytes> buffer{};
    // After the end, the loop keeps running until everything held, end marker included, has been
    // written.
    while (!broken && (!ended || !held.empty())) {
        std::array<pollfd, 2> watched{pollfd{m_stop, POLLIN, 0},
                                      pollfd{ended ? -1 : from, POLLIN, 0}};
        timespec room{};
        // With nothing held, the wait has no bound and only data or stop wakes it.
        if (::ppoll(watched.data(), watched.size(), wait_until(held, room), nullptr) < 0 &&
            errno != EINTR) {
            break;
        }
        // Stop abandons whatever is still held.
        if ((watched[0].revents & POLLIN) != 0) {
            break;
        }
        // Any event, POLLHUP or POLLERR included, leads to a recv, which tells bytes from end or
        // error.
        if (watched[1].revents != 0) {
            const ssize_t got = ::recv(from, buffer.data(), buffer.size(), 0);
            if (got > 0) {
                std::string bytes(buffer.data(), static_cast<std::size_t>(got));
                // Request heads are counted only in what clients send.
                const int requests = from_client ? heads.count_in(bytes) : 0;
                count([&](RelayCounts& counts) {
                    counts.requests += requests;
                    (from_client ? counts.bytes_from_clients : counts.bytes_from_target) += got;
                });
                // The due time comes from the link, given the time read and the size; entries stay
                // in the order read.
                held.emplace_back(link.arrival_at_far_end(Clock::now(), bytes.size()),
                                  std::move(bytes));
            } else if (got == 0 || errno != EINTR) {
                ended = true;
                held.emplace_back(link.arrival_at_far_end(Clock::now(), 0), std::string());
            }
        }
        // Only the front is checked, so bytes leave in the order they were read even when a later
        // entry is due first.
        while (!held.empty() && held.front().first <= Clock::now()) {
            if (held.front().second.empty()) {
                ::shutdown(to, SHUT_WR);
            } else if (!send_all(to, held.front().second)) {
                broken = true;
                break;
            }
            held.pop_front();
        }
    }
    // Both halves of `from` are shut. Any later send to this socket from the other direction,
    // which writes to it, then fails, and that direction ends too.
    if (broken) {
        ::shutdown(from, SHUT_RDWR);
    }
    connection.finish_direction();
}

} // namespace velluno::test_support
