#include "net/curl_runtime.h"
#include "net/fetch_url_bytes.h"
#include "net/transfer_bounds.h"
#include "net/web_request.h"
#include "tests/net/keep_alive_server.h"
#include "tests/net/raw_http_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velluno {
namespace {

using namespace std::chrono_literals;
using net_testing::KeepAliveServer;
using net_testing::RawHttpServer;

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

// A picture's HTTP/1.0 exchange ends its connection: it must not take the one
// the service's requests keep, or the request after it opens a new one.
TEST_F(ConnectionReuse, APictureLeavesTheKeptConnectionToTheRequestsAroundIt) {
    EXPECT_EQ(web_request(m_server.url("/homepage")), bytes_from_text("ok"));
    EXPECT_EQ(fetch_url_bytes(m_server.url("/avatar.jpg")), bytes_from_text("ok"));
    EXPECT_EQ(web_request(m_server.url("/detail")), bytes_from_text("ok"));

    const std::vector<KeepAliveServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[1].bytes.starts_with("GET /avatar.jpg HTTP/1.0\r\n"));
    EXPECT_NE(requests[1].connection, requests[0].connection);
    EXPECT_EQ(requests[2].connection, requests[0].connection);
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

// Exchanges that the server holds at once, each on a thread of its own, until
// they are stopped as they go.
class HeldExchanges final {
public:
    HeldExchanges(RawHttpServer& server, int count) {
        for (int i = 0; i < count; ++i) {
            server.hold_next();
        }
        m_threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([&server](std::stop_token stop) {
                web_request_outcome(server.url("/held"), {}, std::move(stop));
            });
        }
        m_all_came = server.wait_for_requests(static_cast<std::size_t>(count));
    }

    bool all_came() const { return m_all_came; }

private:
    std::vector<std::jthread> m_threads;
    bool m_all_came = false;
};

// libcurl keeps a connection in the multi handle that ran its exchange. While
// another thread runs an exchange on that handle, the connections idle in it
// are out of reach: an exchange here opens one of its own rather than share
// them with a thread that is running. Once the other exchange has ended, the
// kept connection serves again.
TEST_F(ConnectionReuse, ConnectionsKeptWhereAnotherThreadRunsAnExchangeAreNotShared) {
    const std::string url = m_server.url("/k");
    ASSERT_EQ(web_request(url), bytes_from_text("ok"));
    RawHttpServer held_server;
    {
        const HeldExchanges held(held_server, 1);
        ASSERT_TRUE(held.all_came());
        EXPECT_EQ(web_request(url), bytes_from_text("ok"));
        EXPECT_EQ(m_server.connections(), 2);
    }
    EXPECT_EQ(web_request(url), bytes_from_text("ok"));
    EXPECT_EQ(m_server.connections(), 2);
}

struct Sequence {
    std::string name{};
    int held_at_once_before = 0;
};

std::ostream& operator<<(std::ostream& out, const Sequence& sequence) {
    return out << sequence.name;
}

class SequentialExchanges : public ConnectionReuse,
                            public ::testing::WithParamInterface<Sequence> {};

// Exchanges that follow each other reuse one connection, each run on a thread
// of its own as the flows' workers run them; also once others ran at once and
// left more multi handles idle.
TEST_P(SequentialExchanges, ReuseOneConnectionWhicheverThreadRunsThem) {
    constexpr std::size_t kExchanges = 3;
    {
        RawHttpServer held_server;
        const HeldExchanges held(held_server, GetParam().held_at_once_before);
        ASSERT_TRUE(held.all_came());
    }
    const std::string url = m_server.url("/s");
    for (std::size_t i = 0; i < kExchanges; ++i) {
        std::jthread([&url] { EXPECT_EQ(web_request(url), bytes_from_text("ok")); }).join();
    }
    EXPECT_EQ(m_server.requests().size(), kExchanges);
    EXPECT_EQ(m_server.connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Threads, SequentialExchanges,
    ::testing::Values(Sequence{.name = "alone", .held_at_once_before = 0},
                      Sequence{.name = "after_two_held_at_once", .held_at_once_before = 2}),
    [](const ::testing::TestParamInfo<Sequence>& param_info) { return param_info.param.name; });

} // namespace
} // namespace velluno
