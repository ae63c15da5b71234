/*
 * Streams a GET body into a DownloadSink through libcurl and reports why a download failed; it
 * also asks a HEAD request for an address's Content-Type. stream_download sets up a handle whose
 * write callback, on_body, passes each piece to a SinkFeed. On the first piece, the feed reads the
 * answer's head, and only for a 2xx status does it call the sink's begin and then its take. After
 * the exchange, download_failure reads the ending through transfer_failure with the whole-time
 * bound lifted, so a time-out is reported as a stall. finish_empty then gives the sink its begin
 * call when no piece ever came.
 */
#include "net/streamed_download.h"

#include "net/curl_runtime.h"
#include "net/curl_transfer.h"
#include "net/request_address.h"
#include "net/transfer_bounds.h"
#include "net/transfer_failure.h"

#include <chrono>

namespace velluno {
namespace {

// A 2xx status lies in [200, 300): 200 counts as success and 300 does not.
constexpr long kFirstSuccessStatus = 200;
constexpr long kFirstNonSuccessStatus = 300;
// Bytes libcurl reads from the network at a time: large pieces keep the
// writes to disk few.
constexpr long kReceiveBufferBytes = 512L * 1024;
// A download whose speed stays below one byte a second for the stall bound
// has stalled.
constexpr long kLowestSpeed = 1;

// libcurl's millisecond options take a long; the cast keeps the unit, so 10'000 ms gives 10000.
long curl_millis(std::chrono::milliseconds duration) {
    return std::chrono::duration_cast<std::chrono::duration<long, std::milli>>(duration).count();
}

// Reads what libcurl knows of the last answer. The status stays 0 if it cannot be read, a length
// libcurl reports as negative (unknown) leaves length empty, and a missing Content-Type leaves the
// string empty.
DownloadHead head_of(CURL* handle) {
    DownloadHead head;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &head.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length >= 0) {
        head.length = static_cast<std::uint64_t>(length);
    }
    char* type = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        head.content_type = type;
    }
    return head;
}

bool is_success(long status) {
    return status >= kFirstSuccessStatus && status < kFirstNonSuccessStatus;
}

// Hands the 2xx body on to the sink and drops any other.
class SinkFeed final {
public:
    SinkFeed(CURL* handle, DownloadSink& sink) : m_handle(handle), m_sink(sink) {}

    // Returning fewer bytes than offered makes libcurl end with a write error. The feed answers 0
    // when begin or the sink refuses. A non-2xx body is swallowed by answering size, so the
    // exchange completes and its status can be reported.
    std::size_t take(const char* data, std::size_t size) {
        if (!m_began && !begin()) {
            return 0;
        }
        if (!m_passing) {
            return size;
        }
        if (!m_sink.take(std::string_view(data, size))) {
            m_stopped = true;
            return 0;
        }
        m_received += size;
        return size;
    }

    // An empty 2xx body still makes a recording, of no bytes.
    bool finish_empty() { return m_began || begin(); }

    bool stopped() const { return m_stopped; }
    std::uint64_t received() const { return m_received; }

private:
    // Runs once, on the first piece or from finish_empty. A non-2xx head leaves both m_passing and
    // m_stopped false, so the body is dropped without stopping anything. For a 2xx head, a false
    // from the sink's begin sets m_stopped.
    bool begin() {
        m_began = true;
        const DownloadHead head = head_of(m_handle);
        m_passing = is_success(head.status);
        m_stopped = m_passing && !m_sink.begin(head);
        return !m_stopped;
    }

    CURL* m_handle;
    DownloadSink& m_sink;
    bool m_began = false;
    bool m_passing = false;
    bool m_stopped = false;
    std::uint64_t m_received = 0;
};

// libcurl's write callback. The unnamed size argument is always 1, so count is the byte count. An
// exception must not cross into libcurl's C code, so it is turned into 0, which aborts the
// transfer.
std::size_t on_body(char* data, std::size_t, std::size_t count, void* feed) noexcept {
    try {
        return static_cast<SinkFeed*>(feed)->take(data, count);
    } catch (...) {
        return 0;
    }
}

// Stops at the first option that fails. A CURLOPT_TIMEOUT_MS of 0 lifts the whole-time bound, and
// the low-speed pair fails the transfer once it stays below 1 byte a second for stall_timeout
// seconds (30 by default). libcurl keeps the address of feed, so feed must outlive the exchange.
bool set_up_download(CURL* handle, const std::string& address, SinkFeed& feed,
                     const TransferBounds& bounds) {
    return set_common_options(handle) && set_option(handle, CURLOPT_URL, address.c_str()) &&
           set_option(handle, CURLOPT_FOLLOWLOCATION, 1L) && use_shared_cookie_store(handle) &&
           set_option(handle, CURLOPT_WRITEFUNCTION, &on_body) &&
           set_option(handle, CURLOPT_WRITEDATA, &feed) &&
           set_option(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes) &&
           set_option(handle, CURLOPT_CONNECTTIMEOUT_MS, curl_millis(bounds.connect_timeout)) &&
           set_option(handle, CURLOPT_TIMEOUT_MS, 0L) &&
           set_option(handle, CURLOPT_LOW_SPEED_LIMIT, kLowestSpeed) &&
           set_option(handle, CURLOPT_LOW_SPEED_TIME, bounds.stall_timeout.count());
}

// libcurl tells a stall as a time-out: with no bound on the whole time, once
// connected it can only be the stall bound.
std::optional<ExchangeFailure> download_failure(CURL* handle, const TransferEnding& ending,
                                                const TransferBounds& bounds) {
    // timeout_kind calls a time-out a connect time-out only when nothing connected and
    // connect_timeout < total_timeout. With max, that holds for any connect bound, so any
    // exchange_timeout left over came after connecting; its time_bound would be max, so it is
    // replaced with the stall bound.
    TransferBounds unbounded = bounds;
    unbounded.total_timeout = std::chrono::milliseconds::max();
    std::optional<ExchangeFailure> failure = transfer_failure(handle, ending, unbounded);
    if (failure && failure->kind == ExchangeFailureKind::exchange_timeout) {
        failure->kind = ExchangeFailureKind::stalled;
        failure->time_bound = bounds.stall_timeout;
    }
    return failure;
}

} // namespace

DownloadOutcome stream_download(std::string_view url, DownloadSink& sink, std::stop_token cancel) {
    if (!is_complete_web_address(url)) {
        return {.failure = failure_of_kind(ExchangeFailureKind::unusable_address)};
    }
    const TransferBounds bounds = transfer_bounds();
    const std::string address(url);
    const EasyHandle handle = make_easy_handle();
    if (!handle) {
        return {.failure = failure_of_kind(ExchangeFailureKind::other)};
    }
    SinkFeed feed(handle.get(), sink);
    TransferEnding ending;
    ending.code = set_up_download(handle.get(), address, feed, bounds)
                      ? perform_exchange(handle.get(), cancel)
                      : CURLE_FAILED_INIT;
    // The token is read after the exchange, so a stop requested during it counts as cancelled
    // whatever code libcurl returned.
    ending.cancelled = cancel.stop_requested();
    // Set without any check. It lets an unsupported-protocol ending with a 3xx status count as a
    // refused redirect, and an out-of-memory ending count as other.
    ending.headers_complete = true;
    std::optional<ExchangeFailure> failure = download_failure(handle.get(), ending, bounds);
    // finish_empty is called only when nothing else failed, so a 2xx answer with no body bytes
    // still reaches the sink's begin. When pieces did come, it returns true at once.
    if (!failure && !feed.finish_empty()) {
        failure = failure_of_kind(ExchangeFailureKind::other);
    }
    return {.failure = std::move(failure),
            .stopped_by_sink = feed.stopped(),
            .received = feed.received()};
}

// Keeps libcurl's body-less HEAD and lifts no bound here. A set-up failure or a failure reported
// by run_transfer gives nullopt; otherwise the type may be empty when the answer named none.
std::optional<std::string> content_type_at(std::string_view url, std::stop_token cancel) {
    if (!is_complete_web_address(url)) {
        return std::nullopt;
    }
    const std::string address(url);
    const EasyHandle handle = make_easy_handle();
    if (!handle || !set_common_options(handle.get()) ||
        !set_option(handle.get(), CURLOPT_URL, address.c_str()) ||
        !set_option(handle.get(), CURLOPT_NOBODY, 1L) ||
        !set_option(handle.get(), CURLOPT_FOLLOWLOCATION, 1L) ||
        !use_shared_cookie_store(handle.get())) {
        return std::nullopt;
    }
    if (run_transfer(handle.get(), std::move(cancel)).failure) {
        return std::nullopt;
    }
    return head_of(handle.get()).content_type;
}

} // namespace velluno
