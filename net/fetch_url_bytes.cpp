#include "net/fetch_url_bytes.h"

#include "net/curl_runtime.h"
#include "net/curl_transfer.h"
#include "net/request_address.h"

#include <optional>
#include <string>

namespace velluno {
namespace {

constexpr char kPictureAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr char kAcceptLine[] = "Accept: */*";

// A picture is asked for in HTTP/1.0, whose connection ends with its answer.
// It takes a connection of its own: on the connection that the service's
// requests keep, it would end that one, and the next request would wait a
// round trip for a new one.
bool set_up(CURL* handle, const std::string& address, const HeaderList& headers) {
    return set_common_options(handle) && set_option(handle, CURLOPT_URL, address.c_str()) &&
           set_option(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)) &&
           set_option(handle, CURLOPT_FRESH_CONNECT, 1L) &&
           set_option(handle, CURLOPT_FORBID_REUSE, 1L) &&
           set_option(handle, CURLOPT_USERAGENT, kPictureAgent) &&
           set_option(handle, CURLOPT_HTTPHEADER, headers.get()) &&
           set_option(handle, CURLOPT_FOLLOWLOCATION, 1L) && use_shared_cookie_store(handle);
}

// The picture's exchange; none when the address or the request could not be made.
std::optional<TransferOutcome> fetch(std::string_view url, std::stop_token cancel) {
    if (!is_complete_web_address(url)) {
        return std::nullopt;
    }
    const std::string address(url);
    HeaderList headers;
    const EasyHandle handle = make_easy_handle();
    if (!handle || !append_header(headers, kAcceptLine) ||
        !set_up(handle.get(), address, headers)) {
        return std::nullopt;
    }
    return run_transfer(handle.get(), std::move(cancel));
}

} // namespace

Bytes fetch_url_bytes(std::string_view url) {
    std::optional<TransferOutcome> outcome = fetch(url, {});
    // Part of a picture is of no use to a picture box.
    return outcome && outcome->code == CURLE_OK ? std::move(outcome->body) : Bytes{};
}

ExchangeOutcome<Bytes> fetch_url_bytes_outcome(std::string_view url, std::stop_token cancel) {
    std::optional<TransferOutcome> outcome = fetch(url, std::move(cancel));
    if (!outcome) {
        return {.answer = {}, .failure = failure_of_kind(ExchangeFailureKind::unusable_address)};
    }
    if (outcome->failure) {
        return {.answer = {}, .failure = std::move(outcome->failure)};
    }
    return {.answer = std::move(outcome->body), .failure = std::nullopt};
}

} // namespace velluno
