#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace velluno {

// Why an exchange brought no usable answer.
enum class ExchangeFailureKind {
    unusable_address,   // the address cannot be requested at all
    host_not_found,     // the host's name does not resolve
    connect_failed,     // the host refused or could not be reached
    connect_timeout,    // no connection within the connect bound
    exchange_timeout,   // the answer was not whole within the exchange bound
    stalled,            // a download had no byte for the stall bound
    no_answer,          // the server closed the connection without an HTTP answer
    cut_off,            // the answer broke off before its announced end
    body_too_large,     // the body went past its size bound
    headers_too_large,  // the header text went past its size bound
    too_many_redirects, // more redirects than are followed
    redirect_refused,   // a redirect to a scheme other than http or https
    tls_failed,         // no trusted secure connection
    http_status,        // the final answer's status is not 2xx
    cancelled,          // abandoned by the caller
    other,              // anything else libcurl reports (out of memory, ...)
};

struct ExchangeFailure {
    ExchangeFailureKind kind = ExchangeFailureKind::other;
    // "host" or "host:port" of the address last asked for (for a refused
    // redirect, its target); empty when the address could not be read.
    std::string host;
    // The answer's status for http_status.
    long status = 0;
    // The bound that was reached: time for the time-outs and a stall, bytes
    // for the two size bounds.
    std::chrono::milliseconds time_bound{0};
    std::size_t size_bound = 0;

    bool operator==(const ExchangeFailure&) const = default;
};

// A failure of `kind` that names no host and no bound.
inline ExchangeFailure failure_of_kind(ExchangeFailureKind kind) {
    ExchangeFailure failure;
    failure.kind = kind;
    return failure;
}

// What an exchange brought: the answer only when it came whole, with a 2xx
// status; otherwise the failure and an empty answer.
template <typename Answer> struct ExchangeOutcome {
    Answer answer{};
    std::optional<ExchangeFailure> failure;

    bool succeeded() const { return !failure.has_value(); }
};

} // namespace velluno
