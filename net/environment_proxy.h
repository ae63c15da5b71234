#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velluno {

// The proxy variables a user sets, as libcurl reads them for each exchange:
// "http_proxy" (lower case only, as libcurl takes it), "https_proxy" or
// "HTTPS_PROXY", "all_proxy" or "ALL_PROXY", "no_proxy" or "NO_PROXY". An
// empty variable counts as unset.
struct ProxyVariables {
    std::optional<std::string> http_proxy{};
    std::optional<std::string> https_proxy{};
    std::optional<std::string> all_proxy{};
    std::optional<std::string> no_proxy{};
};

// The variables of this process as they are now.
ProxyVariables process_proxy_variables();

// Whether `no_proxy` (names separated by commas or spaces) exempts `host`
// from the proxy, by libcurl's rules: "*" exempts every host; a name exempts
// itself and its subdomains, a leading dot aside; an IP address exempts
// itself, or its network when followed by "/bits". Letter case does not count;
// an IPv6 host may come in brackets.
bool no_proxy_exempts(std::string_view no_proxy, std::string_view host);

// "host:port" of the proxy that an exchange with `url` goes through, the
// port filled in as libcurl fills it in (1080, or 443 for an "https://"
// proxy); none when the exchange goes direct.
std::optional<std::string> proxy_host_for(std::string_view url, const ProxyVariables& variables);

// The same proxy as a whole address, "scheme://host:port" ("http://" when the
// variable names none), with the user and password the variable names, for
// clients that take the proxy as an address; none when the exchange goes direct.
std::optional<std::string> proxy_address_for(std::string_view url, const ProxyVariables& variables);

} // namespace velluno
