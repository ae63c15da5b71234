/*
 * Checks a host value the user gives, in the form "HOST", "HOST:PORT", "[IPv6]" or "[IPv6]:PORT".
 * It returns a message for the first problem found, or none when the value is acceptable.
 * host_value_problem rejects empty values, schemes and white space first. It then hands bracketed
 * values to bracketed_host_problem and the rest to named_host_problem, which split off the port
 * and check the name and the port in turn. build_time_hosts returns the two hosts fixed when the
 * program is built.
 */
#include "net/service_hosts.h"

#include "net/port_range.h"

#include <algorithm>
#include <charconv>

namespace velluno {

namespace {

constexpr std::string_view kSchemeMark = "://";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kNameCharacters = "-._";
constexpr std::string_view kIpv6Characters = ":.";
constexpr char kPortMark = ':';
constexpr char kIpv6Open = '[';
constexpr char kIpv6Close = ']';

// The user reads these; the quoted value or port stands before or after them.
constexpr std::string_view kEmptyHost = "the host is empty; give HOST or HOST:PORT";
constexpr std::string_view kHasScheme = " carries a scheme; give the host alone, as in "
                                        "example.org:8080";
constexpr std::string_view kHasWhiteSpace = " contains white space";
constexpr std::string_view kNoPort = "no port follows the colon";
constexpr std::string_view kPortCaption = "the port ";
constexpr std::string_view kNotANumber = " is not a number";
constexpr std::string_view kOutOfRange = " is out of range (1 to 65535)";
constexpr std::string_view kNoName = "no host name stands before the port";
constexpr std::string_view kBareIpv6 = "an IPv6 address needs brackets, as in [::1]:8080";
constexpr std::string_view kNotAName = " is not a host name (letters, digits, '-', '.' and '_' "
                                       "only)";
constexpr std::string_view kNotIpv6 = " is not an IPv6 address";
constexpr std::string_view kIpv6Unclosed = "the IPv6 address has no closing ']'";
constexpr std::string_view kAfterIpv6 = "only a port may follow the IPv6 address, not ";

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_name_character(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           kNameCharacters.find(c) != std::string_view::npos;
}

bool is_ipv6_character(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
           kIpv6Characters.find(c) != std::string_view::npos;
}

// Built by appending: GCC 12 misreads `"\"" + std::string(...)` at -O2 as an
// overlapping copy (-Wrestrict).
std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

// Joins up to three pieces into one message; pieces left out default to empty.
std::string message(std::string_view first, std::string_view second = {},
                    std::string_view third = {}) {
    return std::string(first) + std::string(second) + std::string(third);
}

// The digit check comes first, so "+80" and "8o" are reported as not a number. A digit run too
// long for int fails in from_chars and is reported as out of range, like "0" or "70000".
std::optional<std::string> port_problem(std::string_view port) {
    if (port.empty()) {
        return message(kNoPort);
    }
    if (!std::all_of(port.begin(), port.end(), is_digit)) {
        return message(kPortCaption, quoted(port), kNotANumber);
    }
    int number = 0;
    const std::errc error = std::from_chars(port.data(), port.data() + port.size(), number).ec;
    if (error != std::errc() || number < kLowestPort || number > kHighestPort) {
        return message(kPortCaption, port, kOutOfRange);
    }
    return std::nullopt;
}

std::optional<std::string> name_problem(std::string_view name) {
    if (name.empty()) {
        return message(kNoName);
    }
    // The name is what stands before the last colon, so a colon left in it means the value had two
    // or more, as an unbracketed "fe80::1" does.
    if (name.find(kPortMark) != std::string_view::npos) {
        return message(kBareIpv6);
    }
    if (!std::all_of(name.begin(), name.end(), is_name_character)) {
        return message(quoted(name), kNotAName);
    }
    return std::nullopt;
}

// "[address]" or "[address]:port".
std::optional<std::string> bracketed_host_problem(std::string_view value) {
    // The first ']' closes the address, and substr(1, ...) skips the '[' the caller found at the
    // front. "[]" has an empty address and is refused, naming "[]".
    const std::size_t close = value.find(kIpv6Close);
    if (close == std::string_view::npos) {
        return message(kIpv6Unclosed);
    }
    const std::string_view address = value.substr(1, close - 1);
    if (address.empty() || !std::all_of(address.begin(), address.end(), is_ipv6_character)) {
        return message(value.substr(0, close + 1), kNotIpv6);
    }
    // "[::1]" is accepted as it is, "[::1]x" is refused for what follows it, and "[::1]:" gets the
    // missing-port message.
    const std::string_view rest = value.substr(close + 1);
    if (rest.empty()) {
        return std::nullopt;
    }
    if (rest.front() != kPortMark) {
        return message(kAfterIpv6, quoted(rest));
    }
    return port_problem(rest.substr(1));
}

// "name" or "name:port".
std::optional<std::string> named_host_problem(std::string_view value) {
    // rfind splits at the last colon, so "host:" yields an empty port and ":8080" an empty name.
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
    // VELLUNO_CGI_HOST and VELLUNO_WEB_HOST must be defined when this is compiled.
    return ServiceHosts{VELLUNO_CGI_HOST, VELLUNO_WEB_HOST};
}

std::optional<std::string> host_value_problem(std::string_view value) {
    if (value.empty()) {
        return message(kEmptyHost);
    }
    if (value.find(kSchemeMark) != std::string_view::npos) {
        return message(quoted(value), kHasScheme);
    }
    if (value.find_first_of(kWhiteSpace) != std::string_view::npos) {
        return message(quoted(value), kHasWhiteSpace);
    }
    if (value.front() == kIpv6Open) {
        return bracketed_host_problem(value);
    }
    return named_host_problem(value);
}

} // namespace velluno
