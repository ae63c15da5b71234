#pragma once

#include "net/service_hosts.h"

#include <QObject>

#include <chrono>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velluno {

class ExchangeFlow;
class PlayCountChart;
class StatusLine;
struct PlayCountFetch;

// The main window's controls the poll works with.
struct PlayCountControls {
    QLineEdit* song_link;      // 编辑框2: the song last opened
    QPushButton* start_button; // 按钮2
    QPushButton* stop_button;  // 按钮3
    QLabel* count_label;       // 标签3
    QTimer* timer;             // 时钟1
    PlayCountChart* chart;     // 播放量走势: every tick's count or failure
};

// How often the poll asks the service, unless told otherwise.
inline constexpr std::chrono::milliseconds kPlayCountPollPeriod{1000};

// Once a period (a second), while started, asks the service for the song last opened and
// shows the play count it reports. The poll never touches the info window or
// the loaded song. Each tick's exchange runs on a worker thread; a tick that
// falls due while the last one still runs is skipped. A failed tick leaves
// the last count shown and says why on the status line.
class PlayCountPoll final : public QObject {
    Q_OBJECT

public:
    PlayCountPoll(const ServiceHosts& hosts, const PlayCountControls& controls,
                  StatusLine* status_line, QObject* parent);

    // The period from the next start on; tests shorten it to see many ticks
    // in a moment.
    void set_period(std::chrono::milliseconds period);

    bool is_waiting() const;
    // Another song was opened: a tick still waiting asked for the song before,
    // so it is dropped, and the next tick asks for the new one.
    void song_changed();
    // Esc: a running tick stops as a failed one, and the polling with it.
    void cancel_waiting();
    // The program ends: a running tick is dropped.
    void abandon_exchange();

private:
    void start();
    void stop();
    void poll_once();
    void follow_song_link();
    void show_play_count(const PlayCountFetch& fetched);

    ServiceHosts m_hosts;
    PlayCountControls m_controls;
    StatusLine* m_status_line;
    ExchangeFlow* m_flow;
    std::chrono::milliseconds m_period = kPlayCountPollPeriod;
};

} // namespace velluno
