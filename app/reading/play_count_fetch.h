#pragma once

#include "app/reading/answer_checks.h"
#include "net/service_hosts.h"
#include "text/text_types.h"

#include <optional>
#include <stop_token>
#include <string_view>

namespace velluno {

// One tick's exchange of the play-count poll. It needs no window, so it runs
// on a worker thread; a stop requested on `cancel` abandons it.

// The count as the answer writes it, empty when the exchange failed or the
// answer holds none.
struct PlayCountFetch {
    Text count;
    std::optional<FetchFailure> failure;
};

PlayCountFetch fetch_play_count(const ServiceHosts& hosts, std::string_view shareid,
                                std::stop_token cancel);

} // namespace velluno
