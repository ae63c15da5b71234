#pragma once

#include "net/service_hosts.h"
#include "text/text_types.h"

#include <QString>

#include <string_view>
#include <vector>

namespace velluno {

class SongListView;

// A song as its row shows it: the title and the share link, ready for the screen.
struct ListedSong {
    QString title;
    QString link;
};

// One page of songs read from a homepage answer. The count is what the
// answer's song list holds: below 1 also when it has none or cannot be read.
struct SongPage {
    int count = 0;
    std::vector<ListedSong> songs;
};

// The songs under "data.ugclist" of an unwrapped homepage answer, with their
// share links on the web host of `hosts`; reading them needs no window, so it
// may run off the window thread.
SongPage read_song_page(std::string_view answer, const ServiceHosts& hosts);

// Songs come eight to a page. Each page's rows are followed by one end row
// that holds text in the title column only: "加载更多" offers the next page.

// Rows of the first page, from the homepage answer of a query, and its end row.
void show_first_page(SongListView& list, const SongPage& page);

// Rows of a later page, appended once the old end row is gone, and a new end row.
void show_later_page(SongListView& list, const SongPage& page);

// The share link in the row's link column; empty for end rows and for -1.
Text song_link(const SongListView& list, int row);

// Whether the row's title reads exactly "加载更多": such a row loads the next page.
bool offers_next_page(const SongListView& list, int row);

} // namespace velluno
