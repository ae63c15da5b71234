#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velluno {

// The two hosts of the karaoke service, each as "host" or "host:port".
struct ServiceHosts {
    std::string cgi_host; // JSONP endpoints
    std::string web_host; // share pages
};

// The hosts this build was configured with.
ServiceHosts build_time_hosts();

// Why `value` cannot stand as a service host in the program's addresses, as a
// sentence for the user; nullopt when it can. A host is a name or IPv4 address
// ("example.org", "127.0.0.1") or an IPv6 address in brackets ("[::1]"),
// optionally followed by ":" and a port from 1 to 65535.
std::optional<std::string> host_value_problem(std::string_view value);

} // namespace velluno
