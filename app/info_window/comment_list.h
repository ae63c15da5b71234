#pragma once

#include "app/reading/song_comments.h"

#include <string_view>
#include <vector>

class QTableWidget;

namespace velluno {

// Appends one row per comment, or the no-comment row when there is none.
void show_comments(QTableWidget& list, const std::vector<CommentRow>& comments);

// Both steps at once, for a list filled on the window thread.
void fill_comment_list(QTableWidget& list, std::string_view song_json);

} // namespace velluno
