#include "net/curl_transfer.h"

#include "net/transfer_bounds.h"
#include "net/transfer_failure.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace velluno {
namespace {

constexpr char kAllowedProtocols[] = "http,https";
constexpr long kMaxRedirects = 10;
constexpr std::string_view kStatusLineStart = "HTTP/";
constexpr std::string_view kLineEnd = "\r\n";
// A backstop far beyond the bounds the program sets. libcurl shortens each wait
// for network activity to its next timer, the exchange's bounds among them,
// and a stop wakes the wait at once; nothing else ends it early.
constexpr int kLongestWaitMillis = 10 * 60 * 1000;

// libcurl takes its timeouts as a long count of milliseconds.
long curl_millis(std::chrono::milliseconds duration) {
    return std::chrono::duration_cast<std::chrono::duration<long, std::milli>>(duration).count();
}

std::string_view without_line_end(std::string_view line) {
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
    }
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// Collects the answer that ends the exchange.
class AnswerSink final {
public:
    explicit AnswerSink(const TransferBounds& bounds) : m_bounds(bounds) {}

    // libcurl hands over one header line at a time, the status line first.
    // Each is kept ending in CR LF, also when the server ends it with a bare LF,
    // so that the headers always split into their lines.
    std::size_t take_header_line(std::string_view line) {
        const std::string_view content = without_line_end(line);
        if (m_headers_closed && content.starts_with(kStatusLineStart)) {
            m_outcome.raw_headers.clear();
            m_outcome.body.clear();
            m_headers_closed = false;
        }
        if (m_outcome.raw_headers.size() + content.size() + kLineEnd.size() >
            m_bounds.max_header_bytes) {
            m_ending.header_bound_reached = true;
            return 0;
        }
        m_outcome.raw_headers.append(content).append(kLineEnd);
        m_headers_closed = content.empty();
        return line.size();
    }

    // Taking fewer bytes than offered makes libcurl stop with a write error.
    std::size_t take_body(const char* data, std::size_t size) {
        const std::size_t room = m_bounds.max_body_bytes - m_outcome.body.size();
        const std::size_t taken = std::min(room, size);
        m_outcome.body.insert(m_outcome.body.end(), data, data + taken);
        m_ending.body_bound_reached = taken < size;
        return taken;
    }

    TransferOutcome finish(CURL* handle, CURLcode code, bool cancelled) {
        m_ending.code = code;
        m_ending.cancelled = cancelled;
        m_ending.headers_complete = m_headers_closed && !m_outcome.raw_headers.empty();
        m_outcome.code = code;
        m_outcome.failure = transfer_failure(handle, m_ending, m_bounds);
        return std::move(m_outcome);
    }

private:
    TransferBounds m_bounds;
    TransferOutcome m_outcome;
    TransferEnding m_ending;
    bool m_headers_closed = true;
};

// libcurl always passes items of one byte, so `count` is the length in bytes.
std::size_t on_header(char* data, std::size_t, std::size_t count, void* sink) noexcept {
    try {
        return static_cast<AnswerSink*>(sink)->take_header_line(std::string_view(data, count));
    } catch (...) {
        return 0;
    }
}

std::size_t on_body(char* data, std::size_t, std::size_t count, void* sink) noexcept {
    try {
        return static_cast<AnswerSink*>(sink)->take_body(data, count);
    } catch (...) {
        return 0;
    }
}

CURLcode finished_code(CURLM* multi) {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            return message->data.result;
        }
    }
    return CURLE_FAILED_INIT;
}

bool collect_into(CURL* handle, AnswerSink& sink, const TransferBounds& bounds) {
    return set_option(handle, CURLOPT_HEADERFUNCTION, &on_header) &&
           set_option(handle, CURLOPT_HEADERDATA, &sink) &&
           set_option(handle, CURLOPT_WRITEFUNCTION, &on_body) &&
           set_option(handle, CURLOPT_WRITEDATA, &sink) &&
           set_option(handle, CURLOPT_CONNECTTIMEOUT_MS, curl_millis(bounds.connect_timeout)) &&
           set_option(handle, CURLOPT_TIMEOUT_MS, curl_millis(bounds.total_timeout));
}

// The exchange's own result, or CURLE_ABORTED_BY_CALLBACK once a stop is
// requested. The wake-up lives only while the exchange does.
CURLcode perform_until_done(CURLM* multi, const std::stop_token& cancel) {
    const std::stop_callback wake_up(cancel, [multi] { curl_multi_wakeup(multi); });
    int running = 1;
    while (!cancel.stop_requested()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
        if (running == 0) {
            return finished_code(multi);
        }
        if (curl_multi_poll(multi, nullptr, 0, kLongestWaitMillis, nullptr) != CURLM_OK) {
            return CURLE_FAILED_INIT;
        }
    }
    return CURLE_ABORTED_BY_CALLBACK;
}

} // namespace

bool set_common_options(CURL* handle) {
    return set_option(handle, CURLOPT_NOSIGNAL, 1L) &&
           set_option(handle, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) &&
           set_option(handle, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) &&
           set_option(handle, CURLOPT_MAXREDIRS, kMaxRedirects) &&
           set_option(handle, CURLOPT_SSL_VERIFYPEER, 1L) &&
           set_option(handle, CURLOPT_SSL_VERIFYHOST, 2L) &&
           set_option(handle, CURLOPT_DISALLOW_USERNAME_IN_URL, 1L);
}

TransferOutcome run_transfer(CURL* handle, std::stop_token cancel) {
    const TransferBounds bounds = transfer_bounds();
    AnswerSink sink(bounds);
    if (!collect_into(handle, sink, bounds)) {
        return sink.finish(handle, CURLE_FAILED_INIT, false);
    }
    const CURLcode code = perform_exchange(handle, cancel);
    return sink.finish(handle, code, cancel.stop_requested());
}

CURLcode perform_exchange(CURL* handle, const std::stop_token& cancel) {
    // The exchange has the multi handle, and the connections kept in it, to
    // itself until it returns.
    const MultiLease multi = borrow_multi_handle();
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    const CURLcode code = perform_until_done(multi.get(), cancel);
    // Taking the handle out mid-exchange closes its connection; otherwise the
    // connection stays in the multi handle for the next exchange.
    curl_multi_remove_handle(multi.get(), handle);
    return code;
}

} // namespace velluno
