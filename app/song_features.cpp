/*
 * Runs the info window that opens beside the main window for a song. Opening a song creates that
 * window once, or brings it forward, then fetches the detail answer for the link box's text, shows
 * it and enables the poll button. The window's play and browser buttons read the song text stored
 * on this object when clicked, so they use the song loaded last. Moving the main window places the
 * info window again if it exists. The info window has no parent, so this object deletes it when
 * destroyed.
 */
#include "app/song_features.h"

#include "app/busy_cursor.h"
#include "app/display_text.h"
#include "app/info_window.h"
#include "app/info_window_placement.h"
#include "app/play_count_poll.h"
#include "app/playback.h"
#include "app/song_details.h"
#include "app/window_controls.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace velluno {

namespace {

constexpr auto kNoticeCaption = "信息：";
constexpr auto kNoticeText = "信息窗口停靠在主窗口右侧，随主窗口一起移动。";

// Waits until the user closes it; the program's windows take no input
// meanwhile, but timers (the play-count poll) go on.
void show_notice() {
    QMessageBox notice(QMessageBox::NoIcon, QString::fromUtf8(kNoticeCaption),
                       QString::fromUtf8(kNoticeText), QMessageBox::Ok);
    // Application-modal and waited on, so create_info_window places and shows the window only
    // after the notice is closed.
    notice.setWindowModality(Qt::ApplicationModal);
    notice.exec();
}

// Until it is first shown a window has no frame; it will get one like `framed`'s.
QSize outer_size(const QWidget& window, const QWidget& framed) {
    if (window.isVisible()) {
        return window.frameGeometry().size();
    }
    // Example: an unshown 400x300 window, beside a main window whose frame adds 16x39, counts as
    // 416x339.
    return window.size() + framed.frameGeometry().size() - framed.size();
}

void bring_forward(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

} // namespace

SongFeatures::SongFeatures(const ServiceHosts& hosts, QWidget* main_window,
                           const PlayCountControls& play_count)
    : QObject(main_window), m_hosts(hosts), m_main_window(main_window),
      m_song_link(play_count.song_link), m_poll_button(play_count.start_button) {
    // The poll is parented to this object, so Qt deletes it along with this object.
    new PlayCountPoll(m_hosts, play_count, this);
}

// The info window has no parent, so it would outlive the main window.
SongFeatures::~SongFeatures() {
    delete m_info_window.data();
}

void SongFeatures::open_song() {
    // The window comes first because load_song writes the song into it.
    open_info_window();
    load_song();
    m_poll_button->setEnabled(true);
}

void SongFeatures::follow_main_window() {
    if (!m_info_window.isNull()) {
        place_info_window();
    }
}

void SongFeatures::open_info_window() {
    if (m_info_window.isNull()) {
        create_info_window();
    } else {
        bring_forward(*m_info_window);
    }
}

void SongFeatures::create_info_window() {
    auto* window = new InfoWindow;
    m_info_window = window;
    connect(window->play_button(), &QPushButton::clicked, this,
            [this, window] { play_in_window(*window, m_song_json); });
    connect(window->browser_button(), &QPushButton::clicked, this,
            [this] { play_in_browser(m_song_json); });
    close_on_key(window, QKeySequence(Qt::Key_Escape));
    close_on_key(window, kCloseWindowKey);
    show_notice();
    place_info_window();
    bring_forward(*window);
}

void SongFeatures::place_info_window() {
    m_info_window->move(info_window_place(m_main_window->frameGeometry(),
                                          outer_size(*m_info_window, *m_main_window),
                                          m_main_window->screen()->availableGeometry()));
}

void SongFeatures::load_song() {
    // The busy cursor lasts through the blocking fetch and the showing, and is restored when this
    // scope ends.
    const BusyCursor busy;
    SongDetails details = fetch_song_details(m_hosts, text_from_display(m_song_link->text()));
    m_shareid = std::move(details.shareid);
    m_song_json = std::move(details.song_json);
    show_song_details(*m_info_window, m_song_json);
}

} // namespace velluno
