/*
 * Pops up a song row's context menu without waiting for a choice. The menu deletes itself once
 * closed, and its actions, parented to it, go with it.
 */
#include "app/main_window/song_row_menu.h"

#include "app/info_window/playback.h"
#include "app/texts/menu_texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace velluno {

void show_song_row_menu(QWidget* list, QPoint at, const QString& link,
                        std::function<void()> open_song) {
    auto* menu = new QMenu(list);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QString::fromUtf8(menu_texts::kOpenSong), menu, std::move(open_song));
    menu->addAction(QString::fromUtf8(menu_texts::kCopyLink), menu,
                    [link] { QGuiApplication::clipboard()->setText(link); });
    const std::optional<QUrl> address = web_address(link);
    QAction* browse = menu->addAction(QString::fromUtf8(menu_texts::kOpenInBrowser), menu,
                                      [address] { open_in_browser(*address); });
    // A disabled action cannot be triggered, so the lambda dereferences the address only when it
    // holds a value.
    browse->setEnabled(address.has_value());
    menu->popup(at);
}

} // namespace velluno
