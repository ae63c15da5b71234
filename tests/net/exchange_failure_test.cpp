#include "net/curl_runtime.h"
#include "net/exchange_failure.h"
#include "net/fetch_url_bytes.h"
#include "net/transfer_bounds.h"
#include "net/web_request.h"
#include "net/web_request_decoded.h"
#include "tests/net/keep_alive_server.h"
#include "tests/net/raw_http_server.h"
#include "tests/support/refusing_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <stop_token>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velluno {
namespace {

using namespace std::chrono_literals;
using net_testing::KeepAliveServer;
using net_testing::ok_answer;
using net_testing::RawHttpServer;
using test_support::RefusingPort;

// Long enough that only a broken cancellation or bound ever waits for them.
constexpr TransferBounds kTestBounds{.connect_timeout = 10s, .total_timeout = 20s};
constexpr std::chrono::milliseconds kQuickBound = 300ms;
// Far beyond the test servers' waits, which guard the tests against hanging.
constexpr TransferBounds kBeyondTheServersWait{.connect_timeout = 1h, .total_timeout = 1h};

std::string redirect_to(const std::string& target) {
    return "HTTP/1.1 302 Found\r\nLocation: " + target +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

struct FailureCase {
    std::string name{};
    std::string reply{};
    bool hold = false; // the connection stays open once the reply is sent
    TransferBounds bounds = kTestBounds;
    ExchangeFailureKind kind = ExchangeFailureKind::other;
    long status = 0;
    std::chrono::milliseconds time_bound{0};
    std::size_t size_bound = 0;
    // The host the failure names when not the server's: a redirect's target.
    std::string host{};
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.name;
}

class ExchangeFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override { ASSERT_TRUE(clear_shared_cookie_store()); }

    RawHttpServer m_server;
};

// Each answer that is not whole, or whose status is not 2xx, is a failure that
// names the server and the bound it ran into, and brings no part of the answer.
TEST_P(ExchangeFailureTest, TellsWhyAndKeepsNoPartOfTheAnswer) {
    const FailureCase& c = GetParam();
    const ScopedTransferBounds bounds(c.bounds);
    if (c.hold) {
        m_server.answer_then_hold(c.reply);
    } else {
        m_server.answer(c.reply);
    }

    const ExchangeOutcome<Bytes> outcome = web_request_outcome(m_server.url("/page"));

    ASSERT_TRUE(outcome.failure.has_value());
    ExchangeFailure expected = failure_of_kind(c.kind);
    expected.host = c.host.empty() ? m_server.host() : c.host;
    expected.status = c.status;
    expected.time_bound = c.time_bound;
    expected.size_bound = c.size_bound;
    EXPECT_EQ(static_cast<int>(outcome.failure->kind), static_cast<int>(c.kind));
    EXPECT_EQ(*outcome.failure, expected);
    EXPECT_TRUE(outcome.answer.empty());
}

const std::string kBody(100, 'b');
const std::string kCutHead = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Answers, ExchangeFailureTest,
    ::testing::Values(
        FailureCase{.name = "not found",
                    .reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n"
                             "Connection: close\r\n\r\nno",
                    .kind = ExchangeFailureKind::http_status,
                    .status = 404},
        FailureCase{.name = "server error",
                    .reply = "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                    .kind = ExchangeFailureKind::http_status,
                    .status = 503},
        FailureCase{.name = "closed in the body",
                    .reply = kCutHead + "0123456789",
                    .kind = ExchangeFailureKind::cut_off},
        FailureCase{.name = "closed inside a chunked body",
                    .reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n32\r\n" +
                             kBody.substr(0, 10),
                    .kind = ExchangeFailureKind::cut_off},
        FailureCase{.name = "never answers",
                    .hold = true,
                    .bounds = {.connect_timeout = 10s, .total_timeout = kQuickBound},
                    .kind = ExchangeFailureKind::exchange_timeout,
                    .time_bound = kQuickBound},
        FailureCase{.name = "stalls in the body",
                    .reply = kCutHead + "0123456789",
                    .hold = true,
                    .bounds = {.connect_timeout = 10s, .total_timeout = kQuickBound},
                    .kind = ExchangeFailureKind::exchange_timeout,
                    .time_bound = kQuickBound},
        FailureCase{.name = "body past the bound",
                    .reply = ok_answer("", kBody),
                    .bounds = {.connect_timeout = 10s, .total_timeout = 20s, .max_body_bytes = 16},
                    .kind = ExchangeFailureKind::body_too_large,
                    .size_bound = 16},
        FailureCase{
            .name = "headers past the bound",
            .reply = ok_answer("X-Pad: " + std::string(4000, 'p') + "\r\n", "ok"),
            .bounds = {.connect_timeout = 10s, .total_timeout = 20s, .max_header_bytes = 1024},
            .kind = ExchangeFailureKind::headers_too_large,
            .size_bound = 1024},
        FailureCase{.name = "one huge header line",
                    .reply = ok_answer("X-Huge: " + std::string(200 * 1024, 'h') + "\r\n", "ok"),
                    .kind = ExchangeFailureKind::headers_too_large,
                    .size_bound = CURL_MAX_HTTP_HEADER},
        FailureCase{.name = "redirect loop",
                    .reply = redirect_to("/page"),
                    .kind = ExchangeFailureKind::too_many_redirects},
        FailureCase{.name = "redirect to another scheme",
                    .reply = redirect_to("ftp://127.0.0.1/file"),
                    .kind = ExchangeFailureKind::redirect_refused,
                    .host = "127.0.0.1"},
        FailureCase{.name = "closed without a word", .kind = ExchangeFailureKind::no_answer},
        FailureCase{.name = "not HTTP",
                    .reply = "hello, this is no web server\r\n",
                    .kind = ExchangeFailureKind::no_answer}),
    [](const ::testing::TestParamInfo<FailureCase>& param_info) {
        std::string name = param_info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

class ExchangeOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(clear_shared_cookie_store()); }

    RawHttpServer m_server;
    ScopedTransferBounds m_bounds{kTestBounds};
};

TEST_F(ExchangeOutcomeTest, AWholeAnswerIsNoFailure) {
    m_server.answer(ok_answer("", "whole"));
    const ExchangeOutcome<Bytes> outcome = web_request_outcome(m_server.url("/page"));
    EXPECT_TRUE(outcome.succeeded());
    EXPECT_EQ(outcome.answer, bytes_from_text("whole"));
}

TEST_F(ExchangeOutcomeTest, RefusedConnectionNamesTheHost) {
    const RefusingPort refusing;
    ASSERT_TRUE(refusing.bound());
    const ExchangeOutcome<Bytes> outcome = web_request_outcome(refusing.url("/page"));
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, ExchangeFailureKind::connect_failed);
    EXPECT_EQ(outcome.failure->host, refusing.host());
}

TEST_F(ExchangeOutcomeTest, AnUnusableAddressIsToldAndNeverSent) {
    for (const std::string& address : {std::string(), m_server.url("/a\r\nX-Injected: 1")}) {
        SCOPED_TRACE(address);
        const ExchangeOutcome<Bytes> outcome = web_request_outcome(address);
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.failure->kind, ExchangeFailureKind::unusable_address);
        const ExchangeOutcome<Bytes> picture = fetch_url_bytes_outcome(address);
        ASSERT_TRUE(picture.failure.has_value());
        EXPECT_EQ(picture.failure->kind, ExchangeFailureKind::unusable_address);
    }
    EXPECT_EQ(m_server.connections(), 0);
}

struct AbandonedExchange {
    ExchangeOutcome<Bytes> outcome;
    // The held request went on the connection the exchange before it left open.
    bool on_a_kept_connection = false;
    // The server saw the client close that connection before it gave up
    // waiting for that.
    bool closed_by_client = false;
};

// Makes an exchange on this thread that the server answers, then one on the
// same connection that it holds, and stops that one from another thread once
// the server has its request. On a kept connection libcurl has no timer due
// before the exchange's bounds, which are far beyond the server's wait, so
// only the stop's wake-up can end it in time; should it not, the server lets
// the connection go when its wait runs out, and the exchange ends then.
AbandonedExchange stop_an_exchange_held_on_a_kept_connection(KeepAliveServer& server) {
    const ScopedTransferBounds bounds(kBeyondTheServersWait);
    server.hold_requests_for("/held");
    AbandonedExchange abandoned;
    if (web_request(server.url("/kept")) != bytes_from_text("ok")) {
        return abandoned;
    }
    std::stop_source stop;
    std::jthread canceller([&server, &stop, &abandoned] {
        const bool came = server.wait_for_requests(2);
        stop.request_stop();
        abandoned.closed_by_client = came && server.wait_for_client_to_close(1);
        if (!abandoned.closed_by_client) {
            server.let_connections_go();
        }
    });
    abandoned.outcome = web_request_outcome(server.url("/held"), {}, stop.get_token());
    canceller.join();
    abandoned.on_a_kept_connection = server.connections() == 1;
    return abandoned;
}

// The exchange waits on a kept connection for an answer that never comes; a
// stop from another thread wakes it long before any bound, and the server
// sees the client close the connection.
TEST_F(ExchangeOutcomeTest, AStopAbandonsAHeldExchange) {
    KeepAliveServer server;
    const AbandonedExchange abandoned = stop_an_exchange_held_on_a_kept_connection(server);

    ASSERT_TRUE(abandoned.on_a_kept_connection);
    EXPECT_TRUE(abandoned.closed_by_client);
    ASSERT_TRUE(abandoned.outcome.failure.has_value());
    EXPECT_EQ(abandoned.outcome.failure->kind, ExchangeFailureKind::cancelled);
    EXPECT_TRUE(abandoned.outcome.answer.empty());
}

// Uses up every file descriptor the process may open while it lives, under a
// lowered limit so that few are needed; gives them back and restores the
// limit as it goes.
class DescriptorsUsedUp final {
public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lowered = m_limit;
        lowered.rlim_cur = std::min(m_limit.rlim_cur, kFewDescriptors);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        m_open.reserve(kFewDescriptors);
        while (true) {
            const int fd = ::open(kNullDevice, O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                m_used_up = errno == EMFILE;
                break;
            }
            m_open.push_back(fd);
        }
    }
    ~DescriptorsUsedUp() {
        for (const int fd : m_open) {
            ::close(fd);
        }
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    bool used_up() const { return m_used_up; }

private:
    static constexpr rlim_t kFewDescriptors = 256;
    static constexpr char kNullDevice[] = "/dev/null";

    rlimit m_limit{};
    std::vector<int> m_open;
    bool m_used_up = false;
};

// Out of file descriptors, libcurl makes a multi handle without the wake-up a
// stop needs. The exchange made then fails; once descriptors are free again,
// the exchanges after it on the same thread run, and a stop still wakes them.
TEST_F(ExchangeOutcomeTest, AStopStillWakesAnExchangeAfterFileDescriptorsRanOut) {
    KeepAliveServer server;
    {
        const DescriptorsUsedUp descriptors;
        ASSERT_TRUE(descriptors.used_up());
        EXPECT_TRUE(web_request_outcome(server.url("/out")).failure.has_value());
    }
    const AbandonedExchange abandoned = stop_an_exchange_held_on_a_kept_connection(server);

    ASSERT_TRUE(abandoned.on_a_kept_connection);
    EXPECT_TRUE(abandoned.closed_by_client);
    ASSERT_TRUE(abandoned.outcome.failure.has_value());
    EXPECT_EQ(abandoned.outcome.failure->kind, ExchangeFailureKind::cancelled);
}

TEST_F(ExchangeOutcomeTest, AStopBeforeTheStartSendsNothing) {
    std::stop_source stop;
    stop.request_stop();
    const ExchangeOutcome<Text> outcome =
        web_request_decoded_outcome(m_server.url("/never"), {}, stop.get_token());
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->kind, ExchangeFailureKind::cancelled);
    const ExchangeOutcome<Bytes> picture =
        fetch_url_bytes_outcome(m_server.url("/never.png"), stop.get_token());
    ASSERT_TRUE(picture.failure.has_value());
    EXPECT_EQ(picture.failure->kind, ExchangeFailureKind::cancelled);
    EXPECT_TRUE(m_server.requests().empty());
}

// The synchronous functions keep their results: an error page's body, and a
// cut-off answer as far as it came; only the outcome calls it a failure.
TEST_F(ExchangeOutcomeTest, SynchronousFunctionsKeepTheirResults) {
    const std::string not_found =
        "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; "
        "charset=utf-8\r\nContent-Length: 2\r\nConnection: close\r\n\r\nno";
    m_server.answer(not_found);
    m_server.answer(not_found);
    m_server.answer(not_found);
    m_server.answer(kCutHead + "0123456789");
    EXPECT_EQ(web_request(m_server.url("/missing")), bytes_from_text("no"));
    EXPECT_EQ(web_request_decoded(m_server.url("/missing")), "no");
    EXPECT_EQ(fetch_url_bytes(m_server.url("/missing.png")), bytes_from_text("no"));
    EXPECT_EQ(web_request(m_server.url("/cut")), bytes_from_text("0123456789"));
}

TEST_F(ExchangeOutcomeTest, DecodedAndPictureOutcomesTellFailuresToo) {
    m_server.answer(ok_answer("Content-Type: text/plain; charset=utf-8\r\n", "\xE4\xBD\xA0"));
    m_server.answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    m_server.answer(kCutHead + "0123456789");

    const ExchangeOutcome<Text> decoded = web_request_decoded_outcome(m_server.url("/text"));
    EXPECT_TRUE(decoded.succeeded());
    EXPECT_EQ(decoded.answer, "\xC4\xE3");

    const ExchangeOutcome<Text> missing = web_request_decoded_outcome(m_server.url("/gone"));
    ASSERT_TRUE(missing.failure.has_value());
    EXPECT_EQ(missing.failure->kind, ExchangeFailureKind::http_status);
    EXPECT_EQ(missing.failure->status, 404);

    const ExchangeOutcome<Bytes> picture = fetch_url_bytes_outcome(m_server.url("/cut.png"));
    ASSERT_TRUE(picture.failure.has_value());
    EXPECT_EQ(picture.failure->kind, ExchangeFailureKind::cut_off);
}

} // namespace
} // namespace velluno
