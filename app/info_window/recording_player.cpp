/*
 * Drives the info window's recording playback through a QMediaPlayer and keeps the strip in step
 * with it. play first streams the address. If the player reports an error or invalid media before
 * any position past zero, streaming_failed falls back: fetch_whole_recording retires that player
 * and downloads the whole file on the ExchangeFlow worker, and play_from_memory then plays it from
 * a QBuffer on a new player. m_phase records which stage runs and decides what a player failure or
 * a button click means. m_played_some tells a stream that broke mid-way from one that never
 * started. Player signals update the state sentence, slider and time label, and slider and volume
 * input flow back to the player.
 */
#include "app/info_window/recording_player.h"

#include "app/flow/exchange_flow.h"
#include "app/info_window/playback.h"
#include "app/texts/control_names.h"
#include "app/texts/playback_texts.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace velluno {

namespace {

using namespace playback_texts;

// Scales between the slider's 0 to 100 volume and the audio output's 0 to 1, and turns the buffer
// progress fraction into a percent.
constexpr float kPercent = 100.0F;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The port is added only when the address names one: port() is -1 otherwise, so the text is either
// the bare host or host:8080.
std::string host_of(const QUrl& address) {
    const QString host = address.port() < 0
                             ? address.host()
                             : address.host() + QLatin1Char(':') + QString::number(address.port());
    return host.toStdString();
}

ExchangeFailure cut_off_from(const QUrl& address) {
    ExchangeFailure failure = failure_of_kind(ExchangeFailureKind::cut_off);
    failure.host = host_of(address);
    return failure;
}

QByteArray byte_array(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

} // namespace

RecordingPlayer::RecordingPlayer(QWidget* window, const PlaybackStrip& strip)
    : QObject(window), m_strip(strip), m_fetch_flow(new ExchangeFlow(this)) {
    connect_strip();
    // Stop starts disabled. show_player_state enables it once the player leaves the stopped state.
    m_strip.stop->setEnabled(false);
}

void RecordingPlayer::connect_strip() {
    connect(m_strip.play_pause, &QPushButton::clicked, this, &RecordingPlayer::play_or_pause);
    connect(m_strip.stop, &QPushButton::clicked, this, &RecordingPlayer::stop);
    // Keys and clicks on the groove seek at once; a drag seeks where it ends.
    connect(m_strip.progress, &QSlider::actionTriggered, this, [this](int action) {
        // SliderMove fires for every step of a drag. Skipping it leaves the seek to
        // sliderReleased, so a drag seeks once, where it ends.
        if (action != QAbstractSlider::SliderMove) {
            seek_to_slider();
        }
    });
    connect(m_strip.progress, &QSlider::sliderReleased, this, &RecordingPlayer::seek_to_slider);
    connect(m_strip.volume, &QSlider::valueChanged, this, [this](int volume) {
        apply_volume(volume);
        // The signal carries the 0 to 1 volume read back from the slider, not the int received.
        emit volume_changed(this->volume());
    });
}

void RecordingPlayer::play(const QUrl& address, const QString& song, const QUrl& cover) {
    // A whole-recording fetch still running is cancelled so its result cannot play in place of the
    // new address.
    m_fetch_flow->cancel();
    m_song = song;
    m_cover = cover;
    m_address = address;
    // With no output device, no player is made and the phase becomes failed.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        fail(NoSoundDevice{});
        return;
    }
    choose_memory_settings_backend();
    m_phase = Phase::streaming;
    start_source(address);
}

void RecordingPlayer::fail(const PlayerFailure& failure) {
    m_fetch_flow->cancel();
    m_phase = Phase::failed;
    if (m_player != nullptr) {
        m_player->stop();
    }
    show_state(player_failure_text(failure));
}

void RecordingPlayer::play_or_pause() {
    if (m_phase == Phase::fetching) {
        return; // the recording is on its way
    }
    // After a failure, or after a stop during a fetch, nothing is resumed; the owner is asked to
    // start the song again.
    if (m_player == nullptr || m_phase == Phase::idle || m_phase == Phase::failed) {
        emit start_requested();
        return;
    }
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->pause();
    } else {
        m_player->play();
    }
}

void RecordingPlayer::stop() {
    if (m_phase == Phase::fetching) {
        // During a fetch m_player is null, because fetch_whole_recording retired it, so only the
        // phase and sentence change.
        m_fetch_flow->cancel();
        m_phase = Phase::idle;
        show_state(text(kStopped));
    }
    if (m_player != nullptr) {
        m_player->stop();
    }
}

QMediaPlayer* RecordingPlayer::made_player() {
    if (m_player == nullptr) {
        m_player = new QMediaPlayer(this);
        m_player->setObjectName(QString::fromUtf8(info_window_controls::kPlayer));
        connect_player();
    }
    // A device may have appeared since the last play.
    if (m_player->audioOutput() == nullptr) {
        m_player->setAudioOutput(new QAudioOutput(m_player));
        // A fresh output takes the slider's current volume, since apply_volume had no output to
        // set before.
        apply_volume(m_strip.volume->value());
    }
    return m_player;
}

void RecordingPlayer::connect_player() {
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            &RecordingPlayer::show_player_state);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia) {
                    streaming_failed();
                } else {
                    show_player_state();
                }
            });
    connect(m_player, &QMediaPlayer::bufferProgressChanged, this,
            &RecordingPlayer::show_player_state);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) {
            streaming_failed();
        }
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, &RecordingPlayer::show_position);
    connect(m_player, &QMediaPlayer::durationChanged, this, &RecordingPlayer::show_length);
    connect(m_player, &QMediaPlayer::seekableChanged, this,
            [this] { show_length(m_player->duration()); });
}

// Clearing the source first makes a click on the same address fetch the
// recording again instead of only rewinding it.
void RecordingPlayer::start_source(const QUrl& address) {
    QMediaPlayer* player = made_player();
    player->setSource(QUrl());
    // The buffer from an earlier play from memory is deleted only after the empty source has
    // detached the player from it.
    delete m_recording;
    m_recording = nullptr;
    // Reset so that a failure of this new stream again counts as never having played.
    m_played_some = false;
    show_state(text(kConnecting));
    player->setSource(address);
    player->play();
    emit recording_started();
}

void RecordingPlayer::streaming_failed() {
    switch (m_phase) {
    case Phase::streaming:
        // If some of the recording played, the stream broke mid-way and is named as cut off. If
        // nothing played, a whole fetch is tried instead.
        if (m_played_some) {
            fail(cut_off_from(m_address));
        } else {
            fetch_whole_recording();
        }
        return;
    case Phase::from_memory:
        // A failure while playing from memory means the bytes arrived but no decoder read them, so
        // the format learned from them is named.
        fail(NoDecoder{m_format});
        return;
    // Reports that arrive after the phase has moved on are ignored.
    case Phase::idle:
    case Phase::fetching:
    case Phase::failed:
        return;
    }
}

void RecordingPlayer::fetch_whole_recording() {
    m_phase = Phase::fetching;
    retire_player();
    show_state(text(kDownloading));
    m_fetch_flow->start(
        [address = m_address.toEncoded().toStdString()](std::stop_token cancel) {
            return fetch_recording(address, std::move(cancel));
        },
        [this](RecordingFetch fetched) { play_from_memory(std::move(fetched)); });
}

// The player that streamed goes whole: its pipeline may still report what
// its source ran into (an "Internal data stream error" can come after the
// first failure), and those reports must not reach the recording that plays
// from memory on a new player. It is deleted later, as this may run in a
// handler of its own signal.
void RecordingPlayer::retire_player() {
    m_player->disconnect(this);
    m_player->setObjectName(QString());
    m_player->deleteLater();
    m_player = nullptr;
}

void RecordingPlayer::play_from_memory(RecordingFetch fetched) {
    if (fetched.failure) {
        fail(player_failure_of(*fetched.failure));
        return;
    }
    // Kept so that NoDecoder can name the format if this playback then fails.
    m_format = recording_format_of(fetched.recording);
    made_player();
    delete m_recording;
    m_recording = new QBuffer(this);
    m_recording->setData(byte_array(fetched.recording));
    m_recording->open(QIODevice::ReadOnly);
    m_phase = Phase::from_memory;
    m_played_some = false;
    // The address goes with the device as a hint of the stream's type.
    m_player->setSourceDevice(m_recording, m_address);
    m_player->play();
    emit recording_started();
}

void RecordingPlayer::show_state(const QString& sentence) {
    m_strip.state->setText(sentence);
    m_strip.state->setAccessibleDescription(sentence);
}

// What the player does, once it holds a recording.
void RecordingPlayer::show_player_state() {
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    m_strip.play_pause->setText(text(playing ? kPause : kPlay));
    m_strip.stop->setEnabled(m_player->playbackState() != QMediaPlayer::StoppedState);
    // Outside streaming and from_memory, the sentence belongs to the fetch or failure messages, so
    // only the buttons are updated.
    if (m_phase != Phase::streaming && m_phase != Phase::from_memory) {
        return;
    }
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    // EndOfMedia is checked first because the player is also stopped at the end, which would
    // otherwise read as stopped.
    if (status == QMediaPlayer::EndOfMedia) {
        show_state(text(kFinished));
    } else if (m_player->playbackState() == QMediaPlayer::StoppedState) {
        show_state(text(kStopped));
    } else if (m_player->playbackState() == QMediaPlayer::PausedState) {
        show_state(text(kPaused));
    } else if (status == QMediaPlayer::LoadingMedia && !m_played_some) {
        show_state(text(kConnecting));
    } else if (status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia) {
        // bufferProgress runs from 0 to 1, so 0.374 shows as 37.
        const auto percent = static_cast<int>(std::lround(m_player->bufferProgress() * kPercent));
        show_state(text(kBuffering).arg(percent));
    } else {
        show_state(text(kPlaying).arg(m_song));
    }
}

void RecordingPlayer::show_position(qint64 position) {
    // The first position past zero marks that something played, which changes how later failures
    // are handled, and refreshes the sentence once.
    if (position > 0 && !m_played_some) {
        m_played_some = true;
        show_player_state();
    }
    // Skipped while the user holds the slider, so playback does not pull a drag back.
    if (!m_strip.progress->isSliderDown()) {
        const QSignalBlocker quiet(m_strip.progress);
        m_strip.progress->setValue(static_cast<int>(position));
    }
    m_strip.time->setText(playback_time_of_length(position, m_player->duration()));
}

void RecordingPlayer::show_length(qint64 length) {
    m_strip.progress->setRange(0, static_cast<int>(length));
    // Seeking needs both a known length and a seekable source; otherwise the slider stays
    // disabled.
    m_strip.progress->setEnabled(length > 0 && m_player->isSeekable());
    m_strip.time->setText(playback_time_of_length(m_player->position(), length));
}

void RecordingPlayer::seek_to_slider() {
    seek_to(m_strip.progress->sliderPosition());
}

void RecordingPlayer::seek_by(qint64 offset) {
    if (m_player != nullptr) {
        seek_to(m_player->position() + offset);
    }
}

void RecordingPlayer::seek_to(qint64 position) {
    if (m_player == nullptr || !m_player->isSeekable()) {
        return;
    }
    const qint64 length = m_player->duration();
    // With no known length, the upper bound is the position itself. With a length of 60,000, a
    // target of 75,000 becomes 60,000 and -5,000 becomes 0.
    const qint64 target = std::clamp<qint64>(position, 0, length > 0 ? length : position);
    m_player->setPosition(target);
    emit seeked(target);
}

double RecordingPlayer::volume() const {
    // A slider value of 50 out of 100 gives 0.5.
    return static_cast<double>(m_strip.volume->value()) / m_strip.volume->maximum();
}

void RecordingPlayer::set_volume(double volume) {
    // 0.333 gives 33. setValue fires valueChanged, which applies the volume and emits
    // volume_changed.
    m_strip.volume->setValue(
        static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * m_strip.volume->maximum())));
}

void RecordingPlayer::apply_volume(int volume) {
    if (m_player != nullptr && m_player->audioOutput() != nullptr) {
        m_player->audioOutput()->setVolume(static_cast<float>(volume) / kPercent);
    }
}

} // namespace velluno
