/*
 * Implements the two MPRIS adaptors by passing each bus call and property read on to
 * DesktopMediaControls or its RecordingPlayer. Times cross the bus in microseconds, and they are
 * converted here to and from the player's milliseconds.
 */
#include "app/desktop_media/mpris_adaptors.h"

#include "app/desktop_media/desktop_media_controls.h"
#include "app/info_window/recording_player.h"

#include <QMediaPlayer>

namespace velluno {

namespace {

constexpr auto kIdentity = "Velluno";
constexpr auto kDesktopEntry = "io.github.velluno.Velluno";
constexpr qlonglong kMicrosPerMilli = 1000;

} // namespace

MprisRootAdaptor::MprisRootAdaptor(DesktopMediaControls* controls)
    : QDBusAbstractAdaptor(controls), m_controls(controls) {}

QString MprisRootAdaptor::identity() const {
    return QString::fromUtf8(kIdentity);
}

QString MprisRootAdaptor::desktop_entry() const {
    return QString::fromUtf8(kDesktopEntry);
}

void MprisRootAdaptor::Raise() {
    m_controls->raise_window();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(DesktopMediaControls* controls)
    : QDBusAbstractAdaptor(controls), m_controls(controls) {}

QString MprisPlayerAdaptor::playback_status() const {
    return m_controls->playback_status();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return m_controls->metadata();
}

double MprisPlayerAdaptor::volume() const {
    return m_controls->player()->volume();
}

void MprisPlayerAdaptor::set_volume(double volume) {
    m_controls->player()->set_volume(volume);
}

qlonglong MprisPlayerAdaptor::position() const {
    const QMediaPlayer* player = m_controls->media_player();
    // With no media player the position reads 0; otherwise 2500 ms reads as 2500000.
    return player == nullptr ? 0 : player->position() * kMicrosPerMilli;
}

// play_or_pause toggles, so Pause and Play check the status first and call it only when the toggle
// moves the right way. PlayPause toggles without checking.
void MprisPlayerAdaptor::Pause() {
    if (playback_status() == QStringLiteral("Playing")) {
        m_controls->player()->play_or_pause();
    }
}

void MprisPlayerAdaptor::PlayPause() {
    m_controls->player()->play_or_pause();
}

void MprisPlayerAdaptor::Stop() {
    m_controls->player()->stop();
}

void MprisPlayerAdaptor::Play() {
    if (playback_status() != QStringLiteral("Playing")) {
        m_controls->player()->play_or_pause();
    }
}

void MprisPlayerAdaptor::Seek(qlonglong offset) {
    // Integer division drops the part below a millisecond: an offset of 2500999 seeks by 2500 ms,
    // and a negative offset seeks back.
    m_controls->player()->seek_by(offset / kMicrosPerMilli);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& track, qlonglong position) {
    // A request for any track id other than the current one is ignored, so it cannot move a
    // recording that has since replaced that track.
    if (track == m_controls->track_id()) {
        m_controls->player()->seek_to(position / kMicrosPerMilli);
    }
}

} // namespace velluno
