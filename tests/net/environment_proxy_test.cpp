#include "net/environment_proxy.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velluno {
namespace {

struct ExemptionCase {
    std::string no_proxy;
    std::string host;
    bool exempt;
};

TEST(EnvironmentProxy, NoProxyExemptsAsLibcurlDoes) {
    const std::vector<ExemptionCase> cases{
        {"*", "anything.example.org", true},
        {"example.org", "example.org", true},
        // Subdomains, but not names that merely end in the same letters.
        {"example.org", "cgi.example.org", true},
        {"example.org", "badexample.org", false},
        {".example.org", "example.org", true},
        {".example.org", "www.example.org", true},
        {"EXAMPLE.org", "Www.Example.ORG", true},
        {"example.org.", "www.example.org", true},
        {"www.example.org", "example.org", false},
        // Entries separated by commas, spaces or both.
        {"localhost, 127.0.0.1 ,example.org", "127.0.0.1", true},
        {"localhost example.org", "example.org", true},
        {"localhost,,example.org", "other.org", false},
        // "*" counts only alone.
        {"localhost,*", "other.org", false},
        // Addresses match whole, or by network.
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.12", false},
        {"127.0.0.0/8", "127.1.2.3", true},
        {"10.0.0.0/8", "127.0.0.1", false},
        {"::1", "[::1]", true},
        {"[::1]", "::1", true},
        {"fd00::/8", "[fd12::1]", true},
        {"fd00::/8", "[fe80::1]", false},
        {"127.0.0.1", "[::1]", false},
        {"", "example.org", false},
    };
    for (const ExemptionCase& c : cases) {
        EXPECT_EQ(no_proxy_exempts(c.no_proxy, c.host), c.exempt)
            << "no_proxy=\"" << c.no_proxy << "\" host " << c.host;
    }
}

struct ChoiceCase {
    std::string name;
    ProxyVariables variables;
    std::string url;
    std::optional<std::string> proxy;
};

TEST(EnvironmentProxy, PicksTheProxyOfTheAddressScheme) {
    const ProxyVariables both{.http_proxy = "http://plain.proxy:3128",
                              .https_proxy = "secure.proxy:8443",
                              .all_proxy = "http://all.proxy:9000",
                              .no_proxy = "localhost,.internal"};
    const std::vector<ChoiceCase> cases{
        {"plain", both, "http://cgi.example.org/x", "plain.proxy:3128"},
        {"secure", both, "https://media.example.org/a.m4a", "secure.proxy:8443"},
        {"scheme-less address", both, "cgi.example.org/x", "plain.proxy:3128"},
        {"exempted host", both, "http://localhost:8080/x", std::nullopt},
        {"exempted domain", both, "https://db.internal/x", std::nullopt},
        {"all_proxy stands in",
         {.all_proxy = "all.proxy:9000"},
         "https://a.org/",
         "all.proxy:9000"},
        {"no port: libcurl's 1080", {.http_proxy = "proxy.lan"}, "http://a.org/", "proxy.lan:1080"},
        {"an https proxy: 443",
         {.http_proxy = "https://proxy.lan"},
         "http://a.org/",
         "proxy.lan:443"},
        {"a user in the proxy",
         {.http_proxy = "http://me:secret@proxy.lan:8080/"},
         "http://a.org/",
         "proxy.lan:8080"},
        {"an IPv6 proxy", {.http_proxy = "http://[::1]:3128"}, "http://a.org/", "[::1]:3128"},
        {"none set", {}, "http://a.org/", std::nullopt},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(proxy_host_for(c.url, c.variables), c.proxy) << c.name;
    }
}

// The same choice, as the whole address that a client taking a proxy address reads.
TEST(EnvironmentProxy, NamesTheChosenProxyAsAWholeAddress) {
    const ProxyVariables both{.http_proxy = "plain.proxy:3128",
                              .https_proxy = "https://secure.proxy",
                              .no_proxy = "127.0.0.1"};
    const std::vector<ChoiceCase> cases{
        {"no scheme: http", both, "http://media.example.org/a.m4a", "http://plain.proxy:3128"},
        {"https proxy, port filled in", both, "https://media.example.org/a.m4a",
         "https://secure.proxy:443"},
        {"exempted address", both, "http://127.0.0.1:8080/a.m4a", std::nullopt},
        {"all_proxy stands in",
         {.all_proxy = "all.proxy:9000"},
         "http://a.org/",
         "http://all.proxy:9000"},
        {"no port: libcurl's 1080",
         {.http_proxy = "proxy.lan"},
         "http://a.org/",
         "http://proxy.lan:1080"},
        {"user and password kept",
         {.http_proxy = "http://me:se%40cret@proxy.lan:8080/"},
         "http://a.org/",
         "http://me:se%40cret@proxy.lan:8080"},
        {"an IPv6 proxy", {.http_proxy = "[::1]:3128"}, "http://a.org/", "http://[::1]:3128"},
        {"none set", {}, "http://a.org/", std::nullopt},
    };
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(proxy_address_for(c.url, c.variables), c.proxy) << c.name;
    }
}

} // namespace
} // namespace velluno
