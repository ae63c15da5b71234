#include "tests/app/latched_proxy.h"
#include "tests/net/raw_http_server.h"

#include <arpa/inet.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace velluno::test {
namespace {

constexpr std::string_view kServiceBody = "from the service";
constexpr std::string_view kCutPath = "/cut";
constexpr std::string_view kWholeRequest = "GET /whole HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// Every request line holds the empty piece.
const std::string kEveryRequest;

int connected_socket(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int port_of(const std::string& host_and_port) {
    return std::stoi(host_and_port.substr(host_and_port.rfind(':') + 1));
}

// Sends `bytes` to the proxy, closes the sending side as a client that is done
// does, and returns what the proxy sends until it closes the connection.
std::string proxy_answer(const LatchedProxy& proxy, std::string_view bytes) {
    const int fd = connected_socket(port_of(proxy.host()));
    if (fd < 0) {
        ADD_FAILURE() << "cannot connect to the proxy";
        return {};
    }
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[4096];
    for (ssize_t count = 0; (count = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return answer;
}

// A client that closes its connection before its request head is complete
// gets the connection closed and nothing else: it made no request, so none is
// counted, held or passed on to the service, and the proxy goes on serving.
TEST(LatchedProxy, IgnoresConnectionsClosedBeforeTheirRequestHead) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::string line = "GET " + std::string(kCutPath) + " HTTP/1.1";
    const std::vector<Case> cases = {
        {"nothing", ""},
        {"part of the request line", "GET " + std::string(kCutPath)},
        {"the request line alone", line + "\r\n"},
        {"part of a header line", line + "\r\nHost: 127.0"},
        {"the header lines without the empty line", line + "\r\nHost: 127.0.0.1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net_testing::RawHttpServer service;
        const std::string service_answer = net_testing::ok_answer("", kServiceBody);
        service.answer(service_answer);
        LatchedProxy proxy(service.host());
        ASSERT_TRUE(proxy.listening());
        // A cut head taken for a request would wait here, where it is
        // counted, instead of going on to the service.
        proxy.hold(std::string(kCutPath));

        EXPECT_EQ(proxy_answer(proxy, c.bytes), "");
        EXPECT_EQ(proxy.requests(kEveryRequest), 0);
        EXPECT_EQ(proxy.abandoned(std::string(kCutPath)), 0);

        EXPECT_EQ(proxy_answer(proxy, kWholeRequest), service_answer);
        EXPECT_EQ(proxy.requests(kEveryRequest), 1);
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_TRUE(service.requests().front().starts_with("GET /whole HTTP/1.1\r\n"));
    }
}

// An answer without its empty line, such as none at all when the service
// could not be reached, has no body, and another body leaves it as it is.
TEST(LatchedProxy, ReadsAnswersWithoutACompleteHead) {
    struct Case {
        std::string answer;
        std::string body;
        std::string with_other_body;
    };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"HTTP/1.1 200 OK", "", "HTTP/1.1 200 OK"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", "",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", "abc",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nother"},
        {"HTTP/1.1 200 OK\r\n\r\n", "", "HTTP/1.1 200 OK\r\n\r\nother"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(body_of(c.answer), c.body);
        EXPECT_EQ(with_body(c.answer, "other"), c.with_other_body);
    }
}

} // namespace
} // namespace velluno::test
