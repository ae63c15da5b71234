#pragma once

#include "text/text_types.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace velluno {

// The song-detail answer in UTF-8 without the service's emoticon tags
// ("[em]e100[/em]") and without its escaped line breaks (backslash, n), so
// every field read from it afterwards shows plain text.
std::string clean_song_text_utf8(std::string_view text);

// The same for the answer as local text (as the program makes it, well-formed).
Text clean_song_text(const Text& text);

// One listener comment as its row shows it.
struct CommentRow {
    QString commenter;
    QString comment;

    bool operator==(const CommentRow&) const = default;
};

// The listener comments found in `song_json`, in order, ready for the
// screen. Reading them needs no window, so it may run off the window thread.
std::vector<CommentRow> read_comments(std::string_view song_json);

// The same from the answer in UTF-8, as local_to_utf8 gives its local text.
std::vector<CommentRow> read_comments_utf8(std::string_view song_json);

} // namespace velluno
