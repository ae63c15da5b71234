#pragma once

#include "net/service_hosts.h"

#include <QString>

#include <string_view>
#include <vector>

namespace velluno {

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

} // namespace velluno
