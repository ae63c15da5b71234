#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace velluno {

// The context menu of a song's row, opened at `at` over `list`: 打开歌曲 calls
// `open_song`, 复制链接 puts the song's share `link` on the clipboard, and
// 在浏览器中打开 hands the link to the default browser (offered only for a web
// address). The menu goes once an action is chosen or it is closed.
void show_song_row_menu(QWidget* list, QPoint at, const QString& link,
                        std::function<void()> open_song);

} // namespace velluno
