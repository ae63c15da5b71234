#pragma once

#include "app/main_window/play_count_poll.h"
#include "net/service_hosts.h"
#include "text/text_types.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace velluno {

class BusyCursor;
class ExchangeFlow;
class InfoWindow;
class StatusLine;
struct CoverFetch;
struct SongFetch;

// What follows from opening a song in the main window's list: the info window
// with the song's details, comments and playback, and the play-count poll that
// the main window's 按钮2, 按钮3, 标签3 and 时钟1 drive. The song's exchanges
// run on worker threads; their state shows on the main window's status line.
class SongFeatures final : public QObject {
    Q_OBJECT

public:
    // `main_window` places the info window; `play_count` holds its controls
    // the poll and the song opening work with.
    SongFeatures(const ServiceHosts& hosts, QWidget* main_window,
                 const PlayCountControls& play_count, StatusLine* status_line);
    ~SongFeatures() override;

    SongFeatures(const SongFeatures&) = delete;
    SongFeatures& operator=(const SongFeatures&) = delete;

    // The busy cursor shows while a song loads.
    void show_busy_cursor_while_loading(BusyCursor& cursor) const;

    // A left click in the song list, once the clicked row's link stands in
    // 编辑框2; `singer` is the nickname of the singer whose list it is, empty
    // when unknown.
    void open_song(const QString& singer);
    // The main window has moved.
    void follow_main_window();

    // Whether the song's loading or a poll tick still runs.
    bool is_waiting() const;
    // Esc in the main window: the song's loading and a running poll tick stop,
    // as failed exchanges.
    void cancel_waiting();
    // The program ends: whatever runs is dropped, nothing more is shown.
    void abandon_exchanges();

private:
    void open_info_window();
    void create_info_window();
    void place_info_window(InfoWindow& window) const;
    void load_song(const QString& singer);
    void show_details(SongFetch fetched, const QString& singer);
    void show_cover(const CoverFetch& fetched);
    // Esc, or the info window closing (`window_gone`), while the song loads.
    void cancel_loading(bool window_gone);

    ServiceHosts m_hosts;
    QWidget* m_main_window;
    QLineEdit* m_song_link;
    QPushButton* m_poll_button;
    StatusLine* m_status_line;
    PlayCountPoll* m_poll;
    // The song's detail answer, then its cover: a new click cancels either.
    ExchangeFlow* m_song_flow;
    bool m_loading_cover = false;
    QPointer<InfoWindow> m_info_window;
    // The song last loaded, and its singer's nickname; they outlive the info window.
    Text m_song_json;
    QString m_singer;
};

} // namespace velluno
