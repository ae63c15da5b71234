#pragma once

#include "net/curl_runtime.h"
#include "net/exchange_failure.h"
#include "text/text_types.h"

#include <optional>
#include <stop_token>

namespace velluno {

// The last answer of an exchange, as far as it was read.
struct TransferOutcome {
    CURLcode code = CURLE_OK;
    Bytes body;
    // The status line and the header lines, each ending in "\r\n", and the
    // empty line that closes them; empty when no answer came.
    Text raw_headers;
    // Set when the answer is not whole or its status is not 2xx.
    std::optional<ExchangeFailure> failure;
};

// Settings every exchange of the program shares: http and https only, on
// redirects too, at most 10 redirects, verified certificates, and no signals.
// libcurl takes the proxy from the environment ("http_proxy", "https_proxy",
// "no_proxy", ...) for each exchange.
bool set_common_options(CURL* handle);

// Performs the exchange set up on `handle` within the bounds in force, on a
// multi handle borrowed for its duration, so that it reuses a connection that
// an exchange before it left open. A followed redirect or an interim answer
// starts the collected answer afresh. A stop requested on `cancel` abandons
// the exchange at once and closes its connection.
TransferOutcome run_transfer(CURL* handle, std::stop_token cancel = {});

// Performs the exchange set up on `handle`, callbacks and bounds included, on
// a borrowed multi handle as run_transfer does: libcurl's result, or
// CURLE_ABORTED_BY_CALLBACK once a stop is requested on `cancel`.
CURLcode perform_exchange(CURL* handle, const std::stop_token& cancel);

} // namespace velluno
