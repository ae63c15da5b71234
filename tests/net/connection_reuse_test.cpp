#include "net/curl_runtime.h"
#include "net/transfer_bounds.h"
#include "net/web_request.h"
#include "tests/net/keep_alive_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace velluno {
namespace {

using namespace std::chrono_literals;
using net_testing::KeepAliveServer;

class ConnectionReuse : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(clear_shared_cookie_store()); }

    KeepAliveServer m_server;
    ScopedTransferBounds m_bounds{TransferBounds{.connect_timeout = 5s, .total_timeout = 10s}};
};

TEST_F(ConnectionReuse, TwoRequestsToOneHostShareOneConnectionWithTheSameBytes) {
    const std::string url = m_server.url("/u?x=1");
    EXPECT_EQ(web_request(url), bytes_from_text("ok"));
    EXPECT_EQ(web_request(url), bytes_from_text("ok"));

    const std::vector<KeepAliveServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(m_server.connections(), 1);
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_EQ(requests[0].bytes, requests[1].bytes);
    EXPECT_TRUE(requests[0].bytes.starts_with("GET /u?x=1 HTTP/1.1\r\n"));
}

// Requests that bring their own cookies keep off the shared cookie store, yet
// still reuse their connection, and each carries exactly its own Cookie line.
TEST_F(ConnectionReuse, RequestsWithTheirOwnCookiesReuseTheirConnectionToo) {
    const std::string url = m_server.url("/c");
    Text first = "a=1";
    Text second = "b=2";
    WebRequestOptions options;
    options.cookies = &first;
    EXPECT_EQ(web_request(url, options), bytes_from_text("ok"));
    options.cookies = &second;
    EXPECT_EQ(web_request(url, options), bytes_from_text("ok"));

    const std::vector<KeepAliveServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(m_server.connections(), 1);
    EXPECT_NE(requests[0].bytes.find("\r\nCookie: a=1\r\n"), std::string::npos);
    EXPECT_NE(requests[1].bytes.find("\r\nCookie: b=2\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].bytes.find("a=1"), std::string::npos);
}

// The connection cache is shared by requests on many threads at once; each
// request gets its own answer, and no more connections open than there are
// requests in flight.
TEST_F(ConnectionReuse, RequestsOnManyThreadsShareTheConnections) {
    constexpr int kThreads = 4;
    constexpr int kRequestsEach = 5;
    const std::string url = m_server.url("/t");
    std::latch start(kThreads);
    std::vector<int> answered(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kRequestsEach; ++i) {
                answered[static_cast<std::size_t>(t)] +=
                    web_request(url) == bytes_from_text("ok") ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered, std::vector<int>(kThreads, kRequestsEach));
    EXPECT_EQ(m_server.requests().size(), static_cast<std::size_t>(kThreads * kRequestsEach));
    EXPECT_LE(m_server.connections(), kThreads);
}

} // namespace
} // namespace velluno
