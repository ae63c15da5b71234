#include "net/environment_proxy.h"

#include "net/curl_runtime.h"

#include <arpa/inet.h>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

namespace velluno {
namespace {

constexpr std::string_view kHttpsScheme = "https";
constexpr std::string_view kNoProxySeparators = ", \t";
constexpr std::string_view kEveryHost = "*";
constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kDefaultScheme = "http://";
constexpr std::string_view kDefaultProxyPort = "1080";
constexpr std::string_view kDefaultHttpsProxyPort = "443";
constexpr int kBitsPerByte = 8;

// An unset variable and one set to the empty string both give none, so an empty lower-case name
// lets the upper-case one through.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// The lower-case name wins whenever it is set and non-empty; the upper-case one is read only
// otherwise.
std::optional<std::string> variable(const char* lower_case, const char* upper_case) {
    std::optional<std::string> value = variable(lower_case);
    return value ? value : variable(upper_case);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal lengths and equal bytes once ASCII letters are lowered; every other byte, GBK or UTF-8
// included, must match exactly.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// "[::1]" becomes "::1"; text with only one of the two brackets stays as it is.
std::string_view without_brackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

// Only one trailing dot goes, so the host "example.org." matches the entry "example.org".
std::string_view without_trailing_dot(std::string_view name) {
    if (name.ends_with('.')) {
        name.remove_suffix(1);
    }
    return name;
}

// An IP address as its bytes in network order: 4 or 16 of them, 0 when `text`
// is no address.
struct AddressBytes {
    std::array<unsigned char, sizeof(in6_addr)> bytes{};
    std::size_t size = 0;
};

// inet_pton needs NUL-terminated text, hence the copy; IPv4 is tried first, and only when it fails
// is the same text tried as IPv6, leaving size 0 if neither reads it.
AddressBytes address_bytes(std::string_view text) {
    const std::string terminated(text);
    AddressBytes address;
    if (inet_pton(AF_INET, terminated.c_str(), address.bytes.data()) == 1) {
        address.size = sizeof(in_addr);
    } else if (inet_pton(AF_INET6, terminated.c_str(), address.bytes.data()) == 1) {
        address.size = sizeof(in6_addr);
    }
    return address;
}

// Compares the first `bits` bits byte by byte. For 20 bits, the first two bytes take mask 0xFF and
// the third takes 0xFF << 4 cut to 0xF0. The loop then stops with bits at 0, before the fourth
// byte. A count of 0 compares nothing and matches every host of the same family.
bool same_network(const AddressBytes& host, const AddressBytes& network, std::size_t bits) {
    for (std::size_t i = 0; i < host.size && bits > 0; ++i) {
        const std::size_t here = std::min<std::size_t>(bits, kBitsPerByte);
        const auto mask = static_cast<unsigned char>(0xFFU << (kBitsPerByte - here));
        if ((host.bytes[i] & mask) != (network.bytes[i] & mask)) {
            return false;
        }
        bits -= here;
    }
    return true;
}

// An entry "address" or "address/bits" against an IP host.
bool address_entry_exempts(std::string_view entry, const AddressBytes& host) {
    // With no slash, substr(0, npos) takes the whole entry and bits stays at the family's full
    // width, so the address must match exactly.
    const std::size_t slash = entry.find('/');
    const AddressBytes network = address_bytes(entry.substr(0, slash));
    // Also refuses an entry that is no address (size 0), and an IPv4 entry against an IPv6 host or
    // the reverse.
    if (network.size != host.size) {
        return false;
    }
    std::size_t bits = host.size * kBitsPerByte;
    if (slash != std::string_view::npos) {
        const std::string_view digits = entry.substr(slash + 1);
        std::size_t read = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), read);
        if (error != std::errc{} || end != digits.data() + digits.size() || read > bits) {
            return false;
        }
        bits = read;
    }
    return same_network(host, network, bits);
}

// An entry "name" or ".name" against a host name: the name itself or a
// subdomain of it.
bool name_entry_exempts(std::string_view entry, std::string_view host) {
    if (entry.starts_with('.')) {
        entry.remove_prefix(1);
    }
    entry = without_trailing_dot(entry);
    // An entry of "." alone becomes empty and exempts nothing; an entry longer than the host
    // cannot match it.
    if (entry.empty() || entry.size() > host.size()) {
        return false;
    }
    if (entry.size() == host.size()) {
        return same_letters(entry, host);
    }
    const std::size_t start = host.size() - entry.size();
    return host[start - 1] == '.' && same_letters(host.substr(start), entry);
}

struct UrlPartDeleter {
    void operator()(char* part) const { curl_free(part); }
};
using UrlPart = std::unique_ptr<char, UrlPartDeleter>;

// Any failure of curl_url_get, such as a part the address lacks, gives the empty string; UrlPart
// frees libcurl's copy once it has been copied.
std::string url_part(CURLU* url, CURLUPart which) {
    char* part = nullptr;
    if (curl_url_get(url, which, &part, 0) != CURLUE_OK) {
        return {};
    }
    const UrlPart owned(part);
    return std::string(owned.get());
}

// An address, or a proxy, without a scheme is taken as "http://".
UrlHandle parsed_url(std::string_view text) {
    std::string address(text);
    if (address.find(kSchemeEnd) == std::string::npos) {
        address.insert(0, kDefaultScheme);
    }
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                    CURLUE_OK) {
        return nullptr;
    }
    return url;
}

const std::optional<std::string>& proxy_of_scheme(std::string_view scheme,
                                                  const ProxyVariables& variables) {
    // "https" selects https_proxy and every other scheme selects http_proxy; all_proxy is used
    // only when that one is unset. The reference returned points into `variables`.
    const std::optional<std::string>& own =
        scheme == kHttpsScheme ? variables.https_proxy : variables.http_proxy;
    return own ? own : variables.all_proxy;
}

// The port of a proxy's address, filled in as libcurl fills it in.
std::string proxy_port(CURLU* url) {
    std::string port = url_part(url, CURLUPART_PORT);
    // With no port in the value, an "https" proxy gets 443 and a proxy of any other scheme gets
    // 1080.
    if (port.empty()) {
        port = url_part(url, CURLUPART_SCHEME) == kHttpsScheme ? kDefaultHttpsProxyPort
                                                               : kDefaultProxyPort;
    }
    return port;
}

// "host:port" of a proxy as the variable names it ("host:port", or a whole
// address with a scheme and perhaps a user).
std::string proxy_host(std::string_view proxy) {
    const UrlHandle url = parsed_url(proxy);
    if (!url) {
        // A value that does not parse is returned as given.
        return std::string(proxy);
    }
    return url_part(url.get(), CURLUPART_HOST) + ":" + proxy_port(url.get());
}

// The proxy's whole address: its scheme, its user if any, host and port.
std::string proxy_address(std::string_view proxy) {
    const UrlHandle url = parsed_url(proxy);
    if (!url) {
        return std::string(kDefaultScheme) + std::string(proxy);
    }
    std::string user = url_part(url.get(), CURLUPART_USER);
    // Gives "user:password@" when both are set and "user@" with no password; a password with no
    // user is left out.
    if (!user.empty()) {
        const std::string password = url_part(url.get(), CURLUPART_PASSWORD);
        user += (password.empty() ? "" : ":" + password) + "@";
    }
    return url_part(url.get(), CURLUPART_SCHEME) + std::string(kSchemeEnd) + user +
           url_part(url.get(), CURLUPART_HOST) + ":" + proxy_port(url.get());
}

// The variable naming the proxy of an exchange with `url`; none when it goes direct.
std::optional<std::string> chosen_proxy(std::string_view url, const ProxyVariables& variables) {
    const UrlHandle parsed = parsed_url(url);
    // An address that does not parse goes direct.
    if (!parsed) {
        return std::nullopt;
    }
    const std::string host = url_part(parsed.get(), CURLUPART_HOST);
    // The no_proxy check runs on the host as libcurl reads it, before any proxy variable is
    // consulted.
    if (variables.no_proxy && no_proxy_exempts(*variables.no_proxy, host)) {
        return std::nullopt;
    }
    return proxy_of_scheme(url_part(parsed.get(), CURLUPART_SCHEME), variables);
}

} // namespace

ProxyVariables process_proxy_variables() {
    // http_proxy is read in lower case only; the other three fall back to their upper-case names.
    return {.http_proxy = variable("http_proxy"),
            .https_proxy = variable("https_proxy", "HTTPS_PROXY"),
            .all_proxy = variable("all_proxy", "ALL_PROXY"),
            .no_proxy = variable("no_proxy", "NO_PROXY")};
}

bool no_proxy_exempts(std::string_view no_proxy, std::string_view host) {
    // Only the whole value "*" exempts every host; a "*" among other entries is matched as a name
    // like any other.
    if (no_proxy == kEveryHost) {
        return true;
    }
    host = without_brackets(host);
    // Whether the host is an IP address decides once how every entry is read. Against an address,
    // entries are read as addresses with their brackets removed; otherwise they are read as names.
    const AddressBytes host_address = address_bytes(host);
    host = without_trailing_dot(host);
    // Runs of commas, spaces and tabs separate entries, so no entry is empty. When the last entry
    // reaches the end, end is npos and substr takes the rest, and the next search from npos ends
    // the loop.
    std::size_t start = no_proxy.find_first_not_of(kNoProxySeparators);
    while (start != std::string_view::npos) {
        const std::size_t end = no_proxy.find_first_of(kNoProxySeparators, start);
        const std::string_view entry = no_proxy.substr(start, end - start);
        const bool exempts = host_address.size != 0
                                 ? address_entry_exempts(without_brackets(entry), host_address)
                                 : name_entry_exempts(entry, host);
        if (exempts) {
            return true;
        }
        start = no_proxy.find_first_not_of(kNoProxySeparators, end);
    }
    return false;
}

// This and proxy_address_for choose the proxy alike and differ only in the form they return.
std::optional<std::string> proxy_host_for(std::string_view url, const ProxyVariables& variables) {
    const std::optional<std::string> proxy = chosen_proxy(url, variables);
    return proxy ? std::optional(proxy_host(*proxy)) : std::nullopt;
}

std::optional<std::string> proxy_address_for(std::string_view url,
                                             const ProxyVariables& variables) {
    const std::optional<std::string> proxy = chosen_proxy(url, variables);
    return proxy ? std::optional(proxy_address(*proxy)) : std::nullopt;
}

} // namespace velluno
