#pragma once

#include "app/info_window/playback_strip.h"
#include "app/info_window/player_failure.h"
#include "app/reading/recording_fetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

class QBuffer;
class QMediaPlayer;

namespace velluno {

class ExchangeFlow;

// The info window's player and its strip: it streams a song's recording from
// its address, and says in 播放状态 what it does and, by name, what failed.
// When streaming fails before anything played (a server that refuses range
// requests, or one that cannot be reached), the whole recording is fetched on
// a worker; it then plays from memory, or the fetch's failure is named.
class RecordingPlayer final : public QObject {
    Q_OBJECT

public:
    RecordingPlayer(QWidget* window, const PlaybackStrip& strip);

    // Plays the recording at `address` from its start, naming `song` while it
    // plays; `cover` is the address of the song's cover, if any.
    void play(const QUrl& address, const QString& song, const QUrl& cover = {});
    // Stops what plays and names why the recording asked for cannot play.
    void fail(const PlayerFailure& failure);

    // Pauses what plays, or plays what is paused or stopped; without a
    // recording, asks for the song's (start_requested).
    void play_or_pause();
    void stop();
    // Seeks `offset` milliseconds on or back, or to `position`, within the recording.
    void seek_by(qint64 offset);
    void seek_to(qint64 position);
    // 音量, from 0 to 1.
    double volume() const;
    void set_volume(double volume);

    // The player 超文本浏览框1, made at its first play; it goes, and stops
    // playing, with the window. nullptr until then, and while a recording
    // that could not be streamed is fetched whole; the recording then plays
    // from memory on a new one.
    QMediaPlayer* player() const { return m_player; }
    // The song whose recording the player holds.
    QString song() const { return m_song; }
    QUrl cover() const { return m_cover; }

signals:
    // 播放暂停 was pressed while the player holds no recording.
    void start_requested();
    // A recording begins to play from its start, streamed or from memory.
    void recording_started();
    void volume_changed(double volume);
    // The position jumped to `position` milliseconds.
    void seeked(qint64 position);

private:
    enum class Phase { idle, streaming, fetching, from_memory, failed };

    QMediaPlayer* made_player();
    void connect_strip();
    void connect_player();
    void start_source(const QUrl& address);
    void fetch_whole_recording();
    void retire_player();
    void play_from_memory(RecordingFetch fetched);
    void streaming_failed();
    void show_state(const QString& sentence);
    void show_player_state();
    void show_position(qint64 position);
    void show_length(qint64 length);
    void seek_to_slider();
    void apply_volume(int volume);

    PlaybackStrip m_strip;
    ExchangeFlow* m_fetch_flow;
    QMediaPlayer* m_player = nullptr;
    QBuffer* m_recording = nullptr;
    Phase m_phase = Phase::idle;
    QUrl m_address;
    QString m_song;
    QUrl m_cover;
    RecordingFormat m_format = RecordingFormat::unknown;
    bool m_played_some = false;
};

} // namespace velluno
