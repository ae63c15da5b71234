#pragma once

#include "app/reading/song_comments.h"
#include "text/text_types.h"

#include <QImage>
#include <QString>

#include <string_view>
#include <vector>

namespace velluno {

class InfoWindow;

// Name, introduction, cover and comments of the answer into the info window,
// texts with their escapes resolved, and its recording offered to 保存录音;
// whatever the answer lacks shows empty.
// The cover comes decoded; a null picture (none yet) leaves the box empty.
void show_song_details(InfoWindow& window, std::string_view song_json, const QImage& cover);

// The same with the comments already read from the answer.
void show_song_details(InfoWindow& window, std::string_view song_json,
                       const std::vector<CommentRow>& comments, const QImage& cover);

// The song's name as the window shows it, without its caption.
QString song_name_of(std::string_view song_json);

} // namespace velluno
