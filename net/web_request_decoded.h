#pragma once

#include "net/web_request.h"

namespace velluno {

// web_request whose body is re-encoded from UTF-8 to local text when the
// answer says it is UTF-8; the result ends before the first zero byte.
Text web_request_decoded(std::string_view url, const WebRequestOptions& options = {});

// web_request_decoded with the failure told, as web_request_outcome tells it.
ExchangeOutcome<Text> web_request_decoded_outcome(std::string_view url,
                                                  const WebRequestOptions& options = {},
                                                  std::stop_token cancel = {});

} // namespace velluno
