// The relay the latency benchmarks put in front of the stand-in service: it
// passes bytes through unchanged both ways, holds each direction back, and
// spaces bytes out at its bandwidth.

#include "tests/support/latency_relay.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/paced_direction.h"

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velluno::test_support {
namespace {

using namespace std::chrono_literals;
using Clock = PacedDirection::Clock;

// Far beyond any healthy wait on loopback, also under the sanitizers.
constexpr int kWaitMs = 30000;
constexpr std::chrono::milliseconds kWait{kWaitMs};
constexpr std::int64_t kTenMegabits = 10'000'000;

// A listening loopback socket and its port.
struct Listener {
    int socket = -1;
    int port = 0;

    Listener() {
        socket = bind_loopback_socket(port);
        ::listen(socket, 4);
    }
    ~Listener() { ::close(socket); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int accept_one() const { return ::accept(socket, nullptr, nullptr); }
};

int connect_to(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

void send_all(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(wrote, 0);
        sent += static_cast<std::size_t>(wrote);
    }
}

// Everything up to the end of the stream.
std::string read_to_end(int socket) {
    std::string bytes;
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while ((got = ::recv(socket, buffer.data(), buffer.size(), 0)) > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

// Watches two sockets from a thread of its own and notes which of them had
// bytes first: 0 or 1, or -1 when neither had any.
class FirstToArrive final {
public:
    FirstToArrive(int a, int b)
        : m_watcher([this, a, b] {
              std::array<pollfd, 2> watched{pollfd{a, POLLIN, 0}, pollfd{b, POLLIN, 0}};
              if (::poll(watched.data(), watched.size(), kWaitMs) > 0) {
                  m_first = (watched[0].revents & POLLIN) != 0 ? 0 : 1;
              }
          }) {}
    ~FirstToArrive() {
        if (m_watcher.joinable()) {
            m_watcher.join();
        }
    }
    FirstToArrive(const FirstToArrive&) = delete;
    FirstToArrive& operator=(const FirstToArrive&) = delete;

    int first() {
        m_watcher.join();
        return m_first;
    }

private:
    int m_first = -1;
    std::thread m_watcher;
};

struct PacingCase {
    const char* name;
    // When the link can first carry bytes, ms after the start.
    int usable_from_ms;
    // Each chunk: when it came in (ms after the start) and its size.
    std::vector<std::pair<int, std::size_t>> chunks;
    // When the last chunk reaches the far end, ms after the start.
    double expected_ms;
};

class PacedDirectionTest : public ::testing::TestWithParam<PacingCase> {};

// 40 ms one way at 10 Mbit/s: 125,000 bytes take 100 ms to send. A new
// connection's link carries nothing until its handshake is back.
TEST_P(PacedDirectionTest, LastByteArrivesAfterTheDelayAndTheBytesBeforeIt) {
    const PacingCase& paced = GetParam();
    const Clock::time_point start{};
    PacedDirection direction(40ms, kTenMegabits,
                             start + std::chrono::milliseconds(paced.usable_from_ms));
    Clock::time_point last{};
    for (const auto& [at_ms, size] : paced.chunks) {
        last = direction.arrival_at_far_end(start + std::chrono::milliseconds(at_ms), size);
    }
    const double arrived_ms = std::chrono::duration<double, std::milli>(last - start).count();
    EXPECT_DOUBLE_EQ(arrived_ms, paced.expected_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, PacedDirectionTest,
    ::testing::Values(PacingCase{"one_chunk", 0, {{0, 125'000}}, 140},
                      PacingCase{"queued_behind_the_first", 0, {{0, 125'000}, {0, 125'000}}, 240},
                      PacingCase{
                          "after_the_link_fell_idle", 0, {{0, 125'000}, {500, 125'000}}, 640},
                      PacingCase{"end_of_stream_after_the_bytes", 0, {{0, 125'000}, {10, 0}}, 140},
                      PacingCase{"first_bytes_wait_for_the_handshake", 80, {{0, 125'000}}, 220}),
    [](const ::testing::TestParamInfo<PacingCase>& tested) {
        return std::string(tested.param.name);
    });

// A quarter of a megabyte each way, through a quick relay, comes out as it went in.
TEST(LatencyRelayTest, PassesTheBytesIntactBothWays) {
    const Listener target;
    LatencyRelay relay(target.port, LinkShape{2ms, 1'000'000'000});
    ASSERT_TRUE(relay.listening());
    const std::string request = random_bytes(256 * 1024, 1);
    const std::string answer = random_bytes(256 * 1024, 2);
    std::string received_by_target;
    std::thread server([&] {
        const int connection = target.accept_one();
        received_by_target = read_to_end(connection);
        send_all(connection, answer);
        ::close(connection);
    });

    const int client = connect_to(relay.port());
    ASSERT_GE(client, 0);
    send_all(client, request);
    ::shutdown(client, SHUT_WR);
    const std::string received_by_client = read_to_end(client);
    ::close(client);
    server.join();

    EXPECT_TRUE(received_by_target == request);
    EXPECT_TRUE(received_by_client == answer);
    EXPECT_EQ(relay.counts().connections, 1);
}

// Bytes the relay has taken in reach the far end after bytes sent later past
// the relay: it holds each direction back. A second of delay each way leaves
// the order beyond doubt.
TEST(LatencyRelayTest, HoldsEachDirectionBack) {
    const Listener behind_relay;
    const Listener direct;
    LatencyRelay relay(behind_relay.port, LinkShape{2s, kTenMegabits});
    ASSERT_TRUE(relay.listening());
    const int relayed_client = connect_to(relay.port());
    const int direct_client = connect_to(direct.port);
    const int relayed_target = behind_relay.accept_one();
    const int direct_target = direct.accept_one();
    ASSERT_TRUE(relayed_client >= 0 && direct_client >= 0);
    ASSERT_TRUE(relayed_target >= 0 && direct_target >= 0);

    {
        FirstToArrive at_target(relayed_target, direct_target);
        send_all(relayed_client, "GET / HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(relay.wait_for_counts(
            [](const RelayCounts& counts) { return counts.requests == 1; }, kWait));
        send_all(direct_client, "later");
        EXPECT_EQ(at_target.first(), 1) << "the request went through unheld";
    }
    {
        FirstToArrive at_client(relayed_client, direct_client);
        send_all(relayed_target, "answer");
        ASSERT_TRUE(relay.wait_for_counts(
            [](const RelayCounts& counts) { return counts.bytes_from_target == 6; }, kWait));
        send_all(direct_target, "later");
        EXPECT_EQ(at_client.first(), 1) << "the answer went through unheld";
    }
    for (const int socket : {relayed_client, direct_client, relayed_target, direct_target}) {
        ::close(socket);
    }
}

} // namespace
} // namespace velluno::test_support
