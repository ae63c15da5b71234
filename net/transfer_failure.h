#pragma once

#include "net/curl_runtime.h"
#include "net/exchange_failure.h"
#include "net/transfer_bounds.h"

#include <optional>

namespace velluno {

// What ended an exchange besides libcurl's own code.
struct TransferEnding {
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    bool body_bound_reached = false;
    bool header_bound_reached = false;
    // The last answer's header text had its closing empty line.
    bool headers_complete = false;
};

// Why the exchange on `handle` brought no usable answer, read from how it
// ended and from what libcurl knows of it; none for a whole 2xx answer.
std::optional<ExchangeFailure> transfer_failure(CURL* handle, const TransferEnding& ending,
                                                const TransferBounds& bounds);

} // namespace velluno
