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
// or the answer is of no use) and its first page of songs. The avatar the
// answer names is fetched after, so the card and the rows need not wait for it.
struct HomepageFetch {
    Text answer;
    SongPage page;
    // Why the answer is of no use; none when it is.
    std::optional<FetchFailure> failure;
};

// `address` is the text of the address box; the uid is taken from it here.
HomepageFetch fetch_homepage(const ServiceHosts& hosts, std::string_view address,
                             std::stop_token cancel);

// The avatar at `address` (avatar_url of the answer).
struct AvatarFetch {
    // Decoded here, so the window thread only shows it; null without one.
    QImage avatar;
    std::optional<FetchFailure> failure;
};

AvatarFetch fetch_avatar(std::string_view address, std::stop_token cancel);

// What paging brought: the page's songs, none when the exchange failed.
struct PageFetch {
    SongPage page;
    std::optional<FetchFailure> failure;
};

PageFetch fetch_later_page(const ServiceHosts& hosts, int page, std::string_view address,
                           std::stop_token cancel);

} // namespace velluno
