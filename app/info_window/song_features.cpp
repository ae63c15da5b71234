#include "app/info_window/song_features.h"

#include "app/flow/exchange_flow.h"
#include "app/info_window/info_window.h"
#include "app/info_window/info_window_placement.h"
#include "app/info_window/playback.h"
#include "app/info_window/recording_player.h"
#include "app/info_window/song_details.h"
#include "app/main_window/play_count_poll.h"
#include "app/main_window/status_line.h"
#include "app/reading/display_text.h"
#include "app/reading/song_link.h"
#include "app/reading/song_loading.h"
#include "app/texts/failure_text.h"
#include "app/texts/status_texts.h"
#include "app/widgets/busy_cursor.h"
#include "app/widgets/picture_box.h"
#include "app/widgets/window_controls.h"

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
// meanwhile, but timers (the play-count poll) go on. It opens centred on
// `main_window`.
void show_notice(QWidget* main_window) {
    QMessageBox notice(QMessageBox::NoIcon, QString::fromUtf8(kNoticeCaption),
                       QString::fromUtf8(kNoticeText), QMessageBox::Ok, main_window);
    notice.setWindowModality(Qt::ApplicationModal);
    notice.exec();
}

// Until it is first shown a window has no frame; it will get one like `framed`'s.
QSize outer_size(const QWidget& window, const QWidget& framed) {
    if (window.isVisible()) {
        return window.frameGeometry().size();
    }
    return window.size() + framed.frameGeometry().size() - framed.size();
}

void show_in_front(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
}

void bring_forward(QWidget& window) {
    show_in_front(window);
    window.activateWindow();
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

FetchFailure cancelled() {
    return FetchFailure{failure_of_kind(ExchangeFailureKind::cancelled)};
}

} // namespace

SongFeatures::SongFeatures(const ServiceHosts& hosts, QWidget* main_window,
                           const PlayCountControls& play_count, StatusLine* status_line)
    : QObject(main_window), m_hosts(hosts), m_main_window(main_window),
      m_song_link(play_count.song_link), m_poll_button(play_count.start_button),
      m_status_line(status_line), m_poll(new PlayCountPoll(m_hosts, play_count, status_line, this)),
      m_song_flow(new ExchangeFlow(this)) {}

// The info window has no parent, so it would outlive the main window. Its
// going tells this object nothing more: the status line may be gone already.
SongFeatures::~SongFeatures() {
    abandon_exchanges();
    if (InfoWindow* window = m_info_window.data()) {
        window->disconnect(this);
        delete window;
    }
}

void SongFeatures::show_busy_cursor_while_loading(BusyCursor& cursor) const {
    cursor.follow(m_song_flow);
}

void SongFeatures::open_song(const QString& singer) {
    m_poll->song_changed();
    open_info_window();
    load_song(singer);
    m_poll_button->setEnabled(true);
}

void SongFeatures::follow_main_window() {
    if (InfoWindow* window = m_info_window.data()) {
        place_info_window(*window);
    }
}

bool SongFeatures::is_waiting() const {
    return m_song_flow->running() || m_poll->is_waiting();
}

void SongFeatures::cancel_waiting() {
    cancel_loading(false);
    m_poll->cancel_waiting();
}

void SongFeatures::abandon_exchanges() {
    m_song_flow->cancel();
    m_poll->abandon_exchange();
}

// The window takes the focus when it first opens; later songs leave it where
// the user is, in the song list, for the next key.
void SongFeatures::open_info_window() {
    if (m_info_window.isNull()) {
        create_info_window();
    } else {
        show_in_front(*m_info_window);
    }
}

void SongFeatures::create_info_window() {
    auto* window = new InfoWindow;
    m_info_window = window;
    const auto play = [this, window] {
        play_in_window(*window, m_song_json, m_singer);
    };
    connect(window->play_button(), &QPushButton::clicked, this, play);
    // 播放暂停 with no recording loaded plays the song's, as 下载播放 does.
    connect(window->recording_player(), &RecordingPlayer::start_requested, this, play);
    connect(window->browser_button(), &QPushButton::clicked, this,
            [this] { play_in_browser(m_song_json); });
    // Ctrl+W closes the window, as Esc does when no save runs; closing it
    // stops the song's loading.
    close_on_key(window, kCloseWindowKey);
    connect(window, &QObject::destroyed, this, [this] { cancel_loading(true); });
    show_notice(m_main_window);
    place_info_window(*window);
    bring_forward(*window);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

void SongFeatures::place_info_window(InfoWindow& window) const {
    window.move(info_window_place(m_main_window->frameGeometry(),
                                  outer_size(window, *m_main_window),
                                  m_main_window->screen()->availableGeometry()));
}

// The fields show as soon as the detail answer is in; the cover follows.
void SongFeatures::load_song(const QString& singer) {
    const Text shareid = shareid_of_link(m_hosts, text_from_display(m_song_link->text()));
    m_loading_cover = false;
    if (InfoWindow* window = m_info_window.data()) {
        window->show_loading();
    }
    m_status_line->set_message(StatusSource::song, text(status_texts::kOpeningSong));
    m_song_flow->start(
        [hosts = m_hosts, shareid](std::stop_token cancel) {
            return fetch_song(hosts, shareid, std::move(cancel));
        },
        [this, singer](SongFetch fetched) { show_details(std::move(fetched), singer); });
}

void SongFeatures::show_details(SongFetch fetched, const QString& singer) {
    m_song_json = std::move(fetched.song_json);
    m_singer = singer;
    if (InfoWindow* window = m_info_window.data()) {
        show_song_details(*window, m_song_json, fetched.comments, {});
        window->show_loaded();
    }
    if (fetched.failure) {
        m_status_line->set_message(StatusSource::song,
                                   failure_text(text(status_texts::kSong), *fetched.failure));
    }
    const Text cover = cover_url(m_song_json);
    if (cover.empty()) {
        if (!fetched.failure) {
            m_status_line->clear_message(StatusSource::song);
        }
        return;
    }
    if (!fetched.failure) {
        m_status_line->set_message(StatusSource::song, text(status_texts::kLoadingCover));
    }
    m_loading_cover = true;
    m_song_flow->start(
        [cover](std::stop_token cancel) { return fetch_cover(cover, std::move(cancel)); },
        [this](const CoverFetch& fetched_cover) { show_cover(fetched_cover); });
}

void SongFeatures::show_cover(const CoverFetch& fetched) {
    m_loading_cover = false;
    if (InfoWindow* window = m_info_window.data()) {
        show_picture(window->cover_box(), fetched.cover);
    }
    if (fetched.failure) {
        m_status_line->set_message(StatusSource::song,
                                   failure_text(text(status_texts::kCover), *fetched.failure));
    } else {
        m_status_line->clear_message(StatusSource::song);
    }
}

// A cancelled detail answer leaves the song empty, as a failed one does; a
// cancelled cover leaves the box without a picture.
void SongFeatures::cancel_loading(bool window_gone) {
    const bool loading_cover = m_loading_cover;
    if (!m_song_flow->cancel()) {
        return;
    }
    m_loading_cover = false;
    if (loading_cover) {
        m_status_line->set_message(StatusSource::song,
                                   failure_text(text(status_texts::kCover), cancelled()));
        return;
    }
    m_song_json.clear();
    m_singer.clear();
    if (!window_gone && !m_info_window.isNull()) {
        show_song_details(*m_info_window, m_song_json, {});
        m_info_window->show_loaded();
    }
    m_status_line->set_message(StatusSource::song,
                               failure_text(text(status_texts::kSong), cancelled()));
}

} // namespace velluno
