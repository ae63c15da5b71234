#include "net/service_hosts.h"

#include <algorithm>
#include <charconv>

namespace velluno {

namespace {

constexpr std::string_view kSchemeMark = "://";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr char kPortMark = ':';
constexpr char kIpv6Open = '[';
constexpr char kIpv6Close = ']';
constexpr int kHighestPort = 65535;

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_name_character(char c) {
    return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_';
}

bool is_ipv6_character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::optional<std::string> port_problem(std::string_view port) {
    if (port.empty()) {
        return std::string("no port follows the colon");
    }
    const bool all_digits =
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!all_digits) {
        return "the port " + quoted(port) + " is not a number";
    }
    int number = 0;
    const std::errc error = std::from_chars(port.data(), port.data() + port.size(), number).ec;
    if (error != std::errc() || number < 1 || number > kHighestPort) {
        return "the port " + std::string(port) + " is out of range (1 to 65535)";
    }
    return std::nullopt;
}

std::optional<std::string> name_problem(std::string_view name) {
    if (name.empty()) {
        return std::string("no host name stands before the port");
    }
    if (name.find(kPortMark) != std::string_view::npos) {
        return std::string("an IPv6 address needs brackets, as in [::1]:8080");
    }
    if (!std::all_of(name.begin(), name.end(), is_name_character)) {
        return quoted(name) + " is not a host name (letters, digits, '-', '.' and '_' only)";
    }
    return std::nullopt;
}

std::optional<std::string> ipv6_problem(std::string_view address) {
    if (address.empty() || !std::all_of(address.begin(), address.end(), is_ipv6_character)) {
        return "[" + std::string(address) + "] is not an IPv6 address";
    }
    return std::nullopt;
}

// Splits off the ":port" part of a bracketed IPv6 host and checks both halves.
std::optional<std::string> bracketed_host_problem(std::string_view value) {
    const std::size_t close = value.find(kIpv6Close);
    if (close == std::string_view::npos) {
        return std::string("the IPv6 address has no closing ']'");
    }
    if (auto problem = ipv6_problem(value.substr(1, close - 1))) {
        return problem;
    }
    const std::string_view rest = value.substr(close + 1);
    if (rest.empty()) {
        return std::nullopt;
    }
    if (rest.front() != kPortMark) {
        return "only a port may follow the IPv6 address, not " + quoted(rest);
    }
    return port_problem(rest.substr(1));
}

std::optional<std::string> named_host_problem(std::string_view value) {
    const std::size_t colon = value.rfind(kPortMark);
    if (colon == std::string_view::npos) {
        return name_problem(value);
    }
    if (auto problem = name_problem(value.substr(0, colon))) {
        return problem;
    }
    return port_problem(value.substr(colon + 1));
}

} // namespace

ServiceHosts build_time_hosts() {
    return ServiceHosts{VELLUNO_CGI_HOST, VELLUNO_WEB_HOST};
}

std::optional<std::string> host_value_problem(std::string_view value) {
    if (value.empty()) {
        return std::string("the host is empty; give HOST or HOST:PORT");
    }
    if (value.find(kSchemeMark) != std::string_view::npos) {
        return quoted(value) + " carries a scheme; give the host alone, as in example.org:8080";
    }
    if (value.find_first_of(kWhiteSpace) != std::string_view::npos) {
        return quoted(value) + " contains white space";
    }
    if (value.front() == kIpv6Open) {
        return bracketed_host_problem(value);
    }
    return named_host_problem(value);
}

} // namespace velluno
