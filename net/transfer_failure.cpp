/*
 * Turns how a libcurl exchange ended into an ExchangeFailure: its kind, the host it concerns, and
 * the time or size bound that ended it. transfer_failure judges an exchange that finished by its
 * status alone. Otherwise kind_of maps the ending's flags and CURLcode to a kind, and timeout_kind
 * splits time-outs by whether a connection was made. For failures before connecting, the host is
 * the environment's proxy or the address's host. Everything is read from the handle after the
 * exchange, so it must be called on the handle the exchange ran on, while that handle still holds
 * its results.
 */
#include "net/transfer_failure.h"

#include "net/environment_proxy.h"

#include <algorithm>
#include <string>

namespace velluno {
namespace {

constexpr long kFirstSuccessStatus = 200;
// libcurl's own bound on one header line.
constexpr std::size_t kLibcurlHeaderLineBound = CURL_MAX_HTTP_HEADER;
constexpr long kFirstNonSuccessStatus = 300;
constexpr long kFirstClientErrorStatus = 400;

// Parts that curl_url_get allocates must be freed with curl_free, which this deleter does when a
// UrlPart goes out of scope.
struct UrlPartDeleter {
    void operator()(char* part) const { curl_free(part); }
};
using UrlPart = std::unique_ptr<char, UrlPartDeleter>;

// With flags 0, a part the URL lacks, such as a port not written in it, gives null rather than a
// default.
UrlPart url_part(CURLU* url, CURLUPart which) {
    char* part = nullptr;
    if (curl_url_get(url, which, &part, 0) != CURLUE_OK) {
        return nullptr;
    }
    return UrlPart(part);
}

// The address last asked for, redirects followed; empty when unknown.
std::string last_address(CURL* handle) {
    char* effective = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK ||
        effective == nullptr) {
        return {};
    }
    return effective;
}

// "host" or "host:port" of the address last asked for, redirects followed.
std::string last_host(CURL* handle) {
    const std::string address = last_address(handle);
    const UrlHandle url(curl_url());
    if (address.empty() || !url ||
        curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    const UrlPart host = url_part(url.get(), CURLUPART_HOST);
    const UrlPart port = url_part(url.get(), CURLUPART_PORT);
    if (!host) {
        return {};
    }
    return port ? std::string(host.get()) + ":" + port.get() : std::string(host.get());
}

// Stays 0 when no answer came or the status cannot be read.
long answer_status(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// The connect time is 0 until a connection is made, so a positive time means the exchange got past
// connecting.
bool connected(CURL* handle) {
    curl_off_t connect_time = 0;
    curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connect_time);
    return connect_time > 0;
}

bool is_redirect(long status) {
    return status >= kFirstNonSuccessStatus && status < kFirstClientErrorStatus;
}

bool is_tls_failure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        return false;
    }
}

// With the default bounds (10 s < 30 s), an unconnected time-out is a connect time-out. With equal
// bounds, the whole bound could have ended it just as well, so it stays exchange_timeout.
ExchangeFailureKind timeout_kind(CURL* handle, const TransferBounds& bounds) {
    return !connected(handle) && bounds.connect_timeout < bounds.total_timeout
               ? ExchangeFailureKind::connect_timeout
               : ExchangeFailureKind::exchange_timeout;
}

// libcurl refuses a protocol both for a redirect it may not follow and for an
// answer in HTTP/0.9, which is no HTTP answer at all.
ExchangeFailureKind refused_protocol_kind(CURL* handle, const TransferEnding& ending) {
    return ending.headers_complete && is_redirect(answer_status(handle))
               ? ExchangeFailureKind::redirect_refused
               : ExchangeFailureKind::no_answer;
}

// libcurl ends with a write error when a callback takes less than it was
// offered, which the program's own bounds do; older libcurl reports its own
// limit on one header line as running out of memory.
ExchangeFailureKind kind_of(CURL* handle, const TransferEnding& ending) {
    // The order sets precedence: cancellation first, then the program's own bounds. Those bounds
    // end the transfer with a write error that would otherwise fall to other.
    if (ending.cancelled || ending.code == CURLE_ABORTED_BY_CALLBACK) {
        return ExchangeFailureKind::cancelled;
    }
    if (ending.header_bound_reached) {
        return ExchangeFailureKind::headers_too_large;
    }
    if (ending.body_bound_reached) {
        return ExchangeFailureKind::body_too_large;
    }
    if (is_tls_failure(ending.code)) {
        return ExchangeFailureKind::tls_failed;
    }
    switch (ending.code) {
    case CURLE_URL_MALFORMAT:
        return ExchangeFailureKind::unusable_address;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return ExchangeFailureKind::host_not_found;
    case CURLE_COULDNT_CONNECT:
        return ExchangeFailureKind::connect_failed;
    case CURLE_OPERATION_TIMEDOUT:
        return ExchangeFailureKind::exchange_timeout;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SEND_ERROR:
        return ExchangeFailureKind::no_answer;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return ExchangeFailureKind::cut_off;
    case CURLE_TOO_MANY_REDIRECTS:
        return ExchangeFailureKind::too_many_redirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return refused_protocol_kind(handle, ending);
    case CURLE_OUT_OF_MEMORY:
        return ending.headers_complete ? ExchangeFailureKind::other
                                       : ExchangeFailureKind::headers_too_large;
    default:
        return ExchangeFailureKind::other;
    }
}

// The kinds where no connection to the host was made, so the host reported is the one that could
// not be reached.
bool before_connection(ExchangeFailureKind kind) {
    return kind == ExchangeFailureKind::host_not_found ||
           kind == ExchangeFailureKind::connect_failed ||
           kind == ExchangeFailureKind::connect_timeout;
}

// The host that could not be reached: the proxy that the environment names
// for the address, when there is one, since the exchange never got past it;
// else the address's own host. libcurl reads the same variables for each
// exchange.
std::string unreached_host(CURL* handle) {
    if (connected(handle)) {
        return last_host(handle);
    }
    return proxy_host_for(last_address(handle), process_proxy_variables())
        .value_or(last_host(handle));
}

} // namespace

std::optional<ExchangeFailure> transfer_failure(CURL* handle, const TransferEnding& ending,
                                                const TransferBounds& bounds) {
    // An exchange that finished is judged by its status alone. 200 gives nullopt; 404 gives
    // http_status with status 404 and the host. A 3xx answer that was not followed also counts as
    // http_status.
    if (ending.code == CURLE_OK && !ending.cancelled) {
        const long status = answer_status(handle);
        if (status >= kFirstSuccessStatus && status < kFirstNonSuccessStatus) {
            return std::nullopt;
        }
        ExchangeFailure failure = failure_of_kind(ExchangeFailureKind::http_status);
        failure.host = last_host(handle);
        failure.status = status;
        return failure;
    }
    ExchangeFailure failure = failure_of_kind(kind_of(handle, ending));
    // kind_of cannot tell at which stage a time-out happened; timeout_kind refines it from the
    // handle and the bounds.
    if (failure.kind == ExchangeFailureKind::exchange_timeout) {
        failure.kind = timeout_kind(handle, bounds);
    }
    failure.host = before_connection(failure.kind) ? unreached_host(handle) : last_host(handle);
    switch (failure.kind) {
    case ExchangeFailureKind::connect_timeout:
        failure.time_bound = bounds.connect_timeout;
        break;
    case ExchangeFailureKind::exchange_timeout:
        failure.time_bound = bounds.total_timeout;
        break;
    case ExchangeFailureKind::body_too_large:
        failure.size_bound = bounds.max_body_bytes;
        break;
    // When libcurl's own line limit ended the headers rather than the program's bound, the bound
    // reported is the smaller of max_header_bytes and libcurl's line bound.
    case ExchangeFailureKind::headers_too_large:
        failure.size_bound = ending.header_bound_reached
                                 ? bounds.max_header_bytes
                                 : std::min(bounds.max_header_bytes, kLibcurlHeaderLineBound);
        break;
    default:
        break;
    }
    return failure;
}

} // namespace velluno
