#pragma once

#include "app/reading/answer_checks.h"
#include "app/reading/song_comments.h"
#include "net/service_hosts.h"
#include "text/text_types.h"

#include <QImage>

#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace velluno {

// The exchanges of opening a song. They need no window, so they run on a
// worker thread; a stop requested on `cancel` abandons them.

// The song-detail answer in local text, cleaned of emoticon tags and escaped
// line breaks but never unwrapped, empty when the exchange failed or the
// answer is of no use; and the comments read from it, so that the window
// thread only shows them.
struct SongFetch {
    Text song_json;
    std::vector<CommentRow> comments;
    std::optional<FetchFailure> failure;
};

SongFetch fetch_song(const ServiceHosts& hosts, std::string_view shareid, std::stop_token cancel);

// What fetch_song makes of a detail answer that came whole: the answer's
// body as it came (UTF-8), let go of as soon as it is read.
SongFetch read_song_answer(Bytes answer);

// The cover's address in the song-detail answer, unchanged.
Text cover_url(std::string_view song_json);

struct CoverFetch {
    // Decoded here, so the window thread only shows it; null without one.
    QImage cover;
    std::optional<FetchFailure> failure;
};

CoverFetch fetch_cover(std::string_view address, std::stop_token cancel);

} // namespace velluno
