/*
 * Runs one synchronous HTTP exchange from WebRequestOptions and hands the answer's headers,
 * cookies and Location back through the option pointers. prepare first builds the address, header
 * list, user agent, body and proxy. set_up then gives these to a fresh easy handle, run_transfer
 * performs the exchange, and hand_back_headers writes the outputs. web_request keeps the body
 * whatever the failure, while web_request_outcome drops it whenever run_transfer reports a
 * failure. A preparation or set-up failure leaves the outputs untouched.
 */
#include "net/web_request.h"

#include "net/answer_headers.h"
#include "net/cookie_merge.h"
#include "net/curl_header_list.h"
#include "net/curl_runtime.h"
#include "net/curl_transfer.h"
#include "net/environment_proxy.h"
#include "net/header_block.h"
#include "net/request_address.h"
#include "net/url_parts.h"

namespace velluno {
namespace {

constexpr int kPostMethod = 1;
constexpr char kGetVerb[] = "GET";
constexpr char kEmptyBody[] = "";
// Prefixed to the "host:port" a request gives, so libcurl treats the proxy as plain HTTP.
constexpr std::string_view kProxyScheme = "http://";

// Everything a request needs, made before libcurl sees it. The header list
// must outlive the exchange; libcurl copies the rest.
struct PreparedRequest {
    std::string address;
    HeaderList headers;
    Text agent;
    Bytes body;
    std::optional<std::string> proxy;
};

Bytes request_body(const WebRequestOptions& options) {
    return options.body_bytes.empty() ? bytes_from_text(options.body_text) : options.body_bytes;
}

// A proxy given with the request carries plain HTTP only, as a "http=" proxy
// list does: "https://" addresses then go direct (an empty proxy), whatever
// the environment says. Without one, libcurl reads the environment.
std::optional<std::string> proxy_for(std::string_view url, const WebRequestOptions& options) {
    if (!options.proxy) {
        return std::nullopt;
    }
    return url_is_https(url) ? std::string() : std::string(kProxyScheme) + *options.proxy;
}

bool goes_through_proxy(std::string_view url, const std::optional<std::string>& given_proxy) {
    return given_proxy ? !given_proxy->empty()
                       : proxy_host_for(url, process_proxy_variables()).has_value();
}

// Any failure here, an unusable address or a header block that cannot become a list, gives nullopt
// before a handle exists. The header block sees the request's own cookies, or none when the shared
// store is used.
std::optional<PreparedRequest> prepare(std::string_view url, const WebRequestOptions& options) {
    std::optional<std::string> address = request_address(url);
    if (!address) {
        return std::nullopt;
    }
    const Text cookies = options.cookies != nullptr ? *options.cookies : Text{};
    std::optional<std::string> proxy = proxy_for(url, options);
    std::optional<HeaderList> headers = curl_header_list(
        header_block(options.extra_headers, url, cookies), goes_through_proxy(url, proxy));
    if (!headers) {
        return std::nullopt;
    }
    return PreparedRequest{std::move(*address), std::move(*headers),
                           request_agent(options.extra_headers), request_body(options),
                           std::move(proxy)};
}

// libcurl reads a null body from its read callback, so an empty one is "".
const char* body_data(const Bytes& body) {
    return body.empty() ? kEmptyBody : reinterpret_cast<const char*>(body.data());
}

// For method 1 and a 5-byte body, this sets POST, a size of 5 and a copy of the bytes. The size is
// set before COPYPOSTFIELDS so libcurl copies that many bytes rather than stopping at a zero byte.
bool set_body(CURL* handle, const PreparedRequest& request, int method) {
    if (method == 0) {
        return true;
    }
    // Any other method sends its body too, under the verb GET.
    const bool verb_set =
        method == kPostMethod || set_option(handle, CURLOPT_CUSTOMREQUEST, kGetVerb);
    return verb_set && set_option(handle, CURLOPT_POST, 1L) &&
           set_option(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                      static_cast<curl_off_t>(request.body.size())) &&
           set_option(handle, CURLOPT_COPYPOSTFIELDS, body_data(request.body));
}

// Without cookies of its own, a request shares the process's cookie store.
bool set_cookie_handling(CURL* handle, const WebRequestOptions& options) {
    return options.cookies != nullptr || use_shared_cookie_store(handle);
}

// HTTP/1.1 and PATH_AS_IS send the address as written. Separate header options keep the request's
// headers off a proxy's CONNECT, and suppressing CONNECT headers keeps the proxy's answer out of
// the headers handed back.
bool set_up(CURL* handle, const PreparedRequest& request, const WebRequestOptions& options) {
    return set_common_options(handle) && set_option(handle, CURLOPT_URL, request.address.c_str()) &&
           set_option(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
           set_option(handle, CURLOPT_PATH_AS_IS, 1L) &&
           set_option(handle, CURLOPT_USERAGENT, request.agent.c_str()) &&
           set_option(handle, CURLOPT_HTTPHEADER, request.headers.get()) &&
           set_option(handle, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE)) &&
           set_option(handle, CURLOPT_FOLLOWLOCATION, options.no_redirect ? 0L : 1L) &&
           (!request.proxy || set_option(handle, CURLOPT_PROXY, request.proxy->c_str())) &&
           set_option(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
           set_cookie_handling(handle, options) && set_body(handle, request, options.method);
}

// Runs after every exchange that was set up, failed or not, so the outputs reflect whatever
// headers came, possibly none. location_or_headers gets the Location when there is one. Only if it
// is still empty afterwards does it get the raw headers, so a value the caller put in stays when
// no Location came.
void hand_back_headers(const Text& raw_headers, const WebRequestOptions& options) {
    AnswerHeaders answer = read_answer_headers(raw_headers);
    if (options.cookies != nullptr) {
        merge_cookies(*options.cookies, answer.response_cookies);
    }
    if (options.response_cookies != nullptr) {
        *options.response_cookies = answer.response_cookies;
    }
    if (options.location_or_headers != nullptr) {
        if (answer.location) {
            *options.location_or_headers = *answer.location;
        }
        if (options.location_or_headers->empty()) {
            *options.location_or_headers = raw_headers;
        }
    }
    if (options.raw_headers != nullptr) {
        *options.raw_headers = raw_headers;
    }
}

// The exchange with its outputs handed back; none when the address or the
// request could not be made, which leaves the outputs untouched.
std::optional<TransferOutcome> exchange(std::string_view url, const WebRequestOptions& options,
                                        std::stop_token cancel) {
    const std::optional<PreparedRequest> request = prepare(url, options);
    if (!request) {
        return std::nullopt;
    }
    const EasyHandle handle = make_easy_handle();
    if (!handle || !set_up(handle.get(), *request, options)) {
        return std::nullopt;
    }
    // Headers are handed back before the outcome is returned, so cookies are merged even when the
    // exchange failed.
    TransferOutcome outcome = run_transfer(handle.get(), std::move(cancel));
    hand_back_headers(outcome.raw_headers, options);
    return outcome;
}

} // namespace

Bytes web_request(std::string_view url, const WebRequestOptions& options) {
    // No cancel token is passed, so nothing outside can stop this exchange; an outcome that never
    // came gives empty Bytes.
    std::optional<TransferOutcome> outcome = exchange(url, options, {});
    return outcome ? std::move(outcome->body) : Bytes{};
}

ExchangeOutcome<Bytes> web_request_outcome(std::string_view url, const WebRequestOptions& options,
                                           std::stop_token cancel) {
    std::optional<TransferOutcome> outcome = exchange(url, options, std::move(cancel));
    // Every preparation or set-up failure, including a handle that could not be made, is reported
    // as unusable_address.
    if (!outcome) {
        return {.answer = {}, .failure = failure_of_kind(ExchangeFailureKind::unusable_address)};
    }
    if (outcome->failure) {
        return {.answer = {}, .failure = std::move(outcome->failure)};
    }
    return {.answer = std::move(outcome->body), .failure = std::nullopt};
}

Text web_get_text(std::string_view url) {
    return text_from_bytes(web_request(url));
}

} // namespace velluno
