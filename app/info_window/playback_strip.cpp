/*
 * Builds the info window's playback strip and formats the times it shows. add_playback_strip
 * places each control at fixed pixel offsets from `top` and sets the sliders' steps and ranges. It
 * then names every control for assistive technology and returns the control pointers in a
 * PlaybackStrip, while the window owns the widgets. playback_time turns milliseconds into clock
 * text. playback_time_of_length joins a position and a length into the strip's time text, turning
 * a length it cannot use into a negative so that it reads as unknown.
 */
#include "app/info_window/playback_strip.h"

#include "app/texts/control_names.h"
#include "app/texts/playback_texts.h"
#include "app/widgets/window_controls.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace velluno {

namespace {

using namespace playback_texts;

// Left and Right on the slider seek this far; Page Up and Down further.
constexpr int kSeekStepMs = 5'000;
// Both steps are in milliseconds because the progress slider's value is the position in
// milliseconds, so Page Up and Down move by 30 seconds.
constexpr int kSeekPageMs = 30'000;
// The top of the volume slider's range, which is also its starting value.
constexpr int kFullVolume = 100;
constexpr int kVolumeStep = 5;

constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kMinutesPerHour = 60;

// Strong focus lets Tab as well as a click reach the slider, so its arrow and page keys work.
QSlider* add_slider(QWidget* window, const char* name, QRect place) {
    auto* slider = add_control<QSlider>(window, name, place);
    slider->setOrientation(Qt::Horizontal);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

// Pads to at least two digits with zeros: 7 gives "07" and 42 stays "42".
QString two_digits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Rows, from `top`: the buttons, the position and the time; the volume, with
// room on the right for more buttons; the state sentence across the window.
PlaybackStrip add_playback_strip(QWidget* window, int top) {
    PlaybackStrip strip;
    strip.play_pause =
        add_button(window, info_window_controls::kPlayPause, {7, top, 60, 26}, kPlay);
    strip.play_pause->setAutoDefault(true); // Enter acts as Space does
    strip.stop = add_button(window, info_window_controls::kStopPlaying, {71, top, 60, 26}, kStop);
    strip.progress = add_slider(window, info_window_controls::kProgress, {137, top + 3, 112, 20});
    strip.progress->setSingleStep(kSeekStepMs);
    strip.progress->setPageStep(kSeekPageMs);
    // The slider stays disabled until the player reports a length it can seek within.
    strip.progress->setEnabled(false);
    strip.time =
        add_label(window, info_window_controls::kPlayTime, {253, top, 84, 26}, kUnknownTime);
    // Right alignment keeps the text's end in place as the position's digits grow.
    strip.time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add_label(window, info_window_controls::kVolumeCaption, {7, top + 30, 30, 24}, kVolumeCaption);
    strip.volume = add_slider(window, info_window_controls::kVolume, {41, top + 32, 110, 20});
    strip.volume->setRange(0, kFullVolume);
    strip.volume->setSingleStep(kVolumeStep);
    strip.volume->setValue(kFullVolume);
    strip.state = add_label(window, info_window_controls::kPlayState, {7, top + 58, 330, 22}, "");

    name_for_assistive_technology(strip.play_pause, kPlayPauseName);
    name_for_assistive_technology(strip.stop, kStopName);
    name_for_assistive_technology(strip.progress, kProgressName, kProgressDescription);
    name_for_assistive_technology(strip.time, kTimeName);
    name_for_assistive_technology(strip.volume, kVolumeCaption);
    name_for_assistive_technology(strip.state, kStateName);
    return strip;
}

QString playback_time(qint64 milliseconds) {
    if (milliseconds < 0) {
        return QString::fromUtf8(kUnknownTime);
    }
    // Example: 42,000 ms gives 42 seconds and 0 minutes, so "0:42". 3,725,000 ms gives 3725
    // seconds and 62 minutes, which is at least an hour, so "1:02:05".
    const qint64 seconds = milliseconds / kMsPerSecond;
    const qint64 minutes = seconds / kSecondsPerMinute;
    const QString minutes_seconds = two_digits(seconds % kSecondsPerMinute);
    if (minutes < kMinutesPerHour) {
        return QString::number(minutes) + QLatin1Char(':') + minutes_seconds;
    }
    return QString::number(minutes / kMinutesPerHour) + QLatin1Char(':') +
           two_digits(minutes % kMinutesPerHour) + QLatin1Char(':') + minutes_seconds;
}

QString playback_time_of_length(qint64 position, qint64 length) {
    return QString::fromUtf8(kTimeOfLength)
        .arg(playback_time(position), playback_time(length > 0 ? length : -1));
}

} // namespace velluno
