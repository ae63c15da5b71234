#include "net/exchange_failure.h"
#include "net/transfer_bounds.h"
#include "net/web_request.h"
#include "tests/net/raw_http_server.h"
#include "tests/support/tinyproxy.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velluno {
namespace {

using namespace std::chrono_literals;
using net_testing::ok_answer;
using net_testing::RawHttpServer;
using test_support::TinyProxy;

constexpr TransferBounds kTestBounds{.connect_timeout = 10s, .total_timeout = 20s};
constexpr char kBody[] = "through or around";

struct ProxyCase {
    std::string name{};
    // "no_proxy", when set; the server is on 127.0.0.1.
    std::optional<std::string> no_proxy{};
    bool proxy_running = true;
    bool through_proxy = false;
    // Set when the exchange fails, naming the proxy.
    std::optional<ExchangeFailureKind> failure{};
};

std::ostream& operator<<(std::ostream& out, const ProxyCase& c) {
    return out << c.name;
}

class ProxyTest : public ::testing::TestWithParam<ProxyCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_proxy.running()) << m_proxy_failure_hint;
        setenv("http_proxy", m_proxy.address().c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }

    TinyProxy m_proxy;
    RawHttpServer m_server;
    const char* m_proxy_failure_hint = "tinyproxy did not start (scripts/install-deps installs it)";
};

// libcurl reads the variables for each exchange: with http_proxy set, every
// exchange goes through the proxy, the hosts no_proxy names go direct, and a
// proxy that is down is the host the failure names.
TEST_P(ProxyTest, ExchangesHonourTheProxyVariables) {
    const ProxyCase& c = GetParam();
    const ScopedTransferBounds bounds(kTestBounds);
    if (c.no_proxy) {
        setenv("no_proxy", c.no_proxy->c_str(), 1);
    }
    if (!c.proxy_running) {
        ASSERT_TRUE(m_proxy.stop());
    }
    m_server.answer(ok_answer("", kBody));
    const std::string url = m_server.url("/songs?page=1");

    const ExchangeOutcome<Bytes> outcome = web_request_outcome(url);

    if (c.failure) {
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.failure->kind, *c.failure);
        EXPECT_EQ(outcome.failure->host, m_proxy.host());
        EXPECT_TRUE(m_server.requests().empty());
        return;
    }
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(text_from_bytes(outcome.answer), kBody);
    if (c.through_proxy) {
        EXPECT_TRUE(m_proxy.saw_request_for(url));
        return;
    }
    // The proxy logs in order: once it has seen a later request, one that
    // had come through it before would be in its log already.
    unsetenv("no_proxy");
    const std::string later = m_server.url("/later");
    ASSERT_TRUE(web_request_outcome(later).succeeded());
    ASSERT_TRUE(m_proxy.saw_request_for(later));
    EXPECT_FALSE(m_proxy.has_seen_request_for(url));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, ProxyTest,
    ::testing::Values(ProxyCase{.name = "proxy_set", .through_proxy = true},
                      ProxyCase{.name = "no_proxy_names_the_host",
                                .no_proxy = "cgi.example.org, 127.0.0.1",
                                .through_proxy = false},
                      ProxyCase{.name = "no_proxy_names_its_network",
                                .no_proxy = "127.0.0.0/8",
                                .through_proxy = false},
                      ProxyCase{.name = "no_proxy_names_other_hosts",
                                .no_proxy = "example.org,127.0.0.2",
                                .through_proxy = true},
                      ProxyCase{.name = "proxy_down",
                                .proxy_running = false,
                                .failure = ExchangeFailureKind::connect_failed}),
    [](const ::testing::TestParamInfo<ProxyCase>& case_info) { return case_info.param.name; });

} // namespace
} // namespace velluno
