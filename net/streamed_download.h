#pragma once

#include "net/exchange_failure.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace velluno {

// The head of the answer a download keeps: its status, its announced length
// and its Content-Type, as the last answer of the redirects says them.
struct DownloadHead {
    long status = 0;
    std::optional<std::uint64_t> length; // none without a Content-Length
    std::string content_type;            // empty when none was given
};

// Where a download's body goes as it comes, piece by piece, so that it is
// never held whole. Either call stops the download by answering false.
class DownloadSink {
public:
    DownloadSink() = default;
    virtual ~DownloadSink() = default;
    DownloadSink(const DownloadSink&) = delete;
    DownloadSink& operator=(const DownloadSink&) = delete;

    // The head of a 2xx answer, before its first piece (also for an empty body).
    virtual bool begin(const DownloadHead& head) = 0;
    virtual bool take(std::string_view piece) = 0;
};

struct DownloadOutcome {
    std::optional<ExchangeFailure> failure;
    // The sink answered false: the failure is the sink's to tell.
    bool stopped_by_sink = false;
    std::uint64_t received = 0; // body bytes handed to the sink
};

// A GET of `url` whose body goes to `sink`: redirects to http(s) only, the
// connect bound in force, no bound on the whole time, but a failure once no
// byte has come for the stall bound. A body that is not 2xx never reaches
// the sink. A stop requested on `cancel` abandons the download at once.
DownloadOutcome stream_download(std::string_view url, DownloadSink& sink, std::stop_token cancel);

// The Content-Type that `url` would answer with, asked with a HEAD request
// within the usual bounds; none when it cannot be learnt.
std::optional<std::string> content_type_at(std::string_view url, std::stop_token cancel);

} // namespace velluno
