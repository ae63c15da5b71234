#pragma once

#include "text/text_types.h"

#include <QString>

#include <string_view>
#include <vector>

class QTableWidget;

namespace velluno {

// The song-detail answer without the service's emoticon tags ("[em]e100[/em]")
// and without its escaped line breaks (backslash, n), so every field read from
// it afterwards shows plain text.
Text clean_song_text(Text text);

// One listener comment as its row shows it.
struct CommentRow {
    QString commenter;
    QString comment;
};

// The listener comments found in `song_json`, in order, ready for the
// screen. Reading them needs no window, so it may run off the window thread.
std::vector<CommentRow> read_comments(std::string_view song_json);

// Appends one row per comment, or the no-comment row when there is none.
void show_comments(QTableWidget& list, const std::vector<CommentRow>& comments);

// Both steps at once, for a list filled on the window thread.
void fill_comment_list(QTableWidget& list, std::string_view song_json);

} // namespace velluno
