#pragma once

#include "net/exchange_failure.h"
#include "text/text_types.h"

#include <stop_token>
#include <string_view>

namespace velluno {

// A plain HTTP/1.0 GET for pictures; the body, or empty Bytes on any failure.
Bytes fetch_url_bytes(std::string_view url);

// fetch_url_bytes with the failure told: the picture only when it came whole
// with a 2xx status. A stop requested on `cancel` abandons the download at once.
ExchangeOutcome<Bytes> fetch_url_bytes_outcome(std::string_view url, std::stop_token cancel = {});

} // namespace velluno
