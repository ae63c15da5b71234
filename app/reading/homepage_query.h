#pragma once

#include "app/reading/answer_checks.h"
#include "app/reading/song_page.h"
#include "net/service_hosts.h"
#include "text/text_types.h"

#include <QImage>

#include <optional>
#include <stop_token>
#include <string_view>

namespace velluno {

// The exchanges of a homepage query and of paging. They need no window, so
// they run on a worker thread; a stop requested on `cancel` abandons them.

// What a query brought: the unwrapped answer (empty when the exchange failed
// or the answer is of no use), its first page of songs and the avatar.
struct HomepageFetch {
    Text answer;
    SongPage page;
    // Decoded here, so the window thread only shows it; null without one.
    QImage avatar;
    // Why the answer is of no use; none when it is.
    std::optional<FetchFailure> failure;
    // Why the avatar could not be had, when the answer named one.
    std::optional<ExchangeFailure> avatar_failure;
};

// `address` is the text of the address box; the uid is taken from it here.
HomepageFetch fetch_homepage(const ServiceHosts& hosts, std::string_view address,
                             std::stop_token cancel);

// What paging brought: the page's songs, none when the exchange failed.
struct PageFetch {
    SongPage page;
    std::optional<FetchFailure> failure;
};

PageFetch fetch_later_page(const ServiceHosts& hosts, int page, std::string_view address,
                           std::stop_token cancel);

} // namespace velluno
