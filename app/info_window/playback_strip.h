#pragma once

#include <QString>
#include <QtGlobal>

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace velluno {

// The info window's playback controls, in a strip below its buttons.
struct PlaybackStrip {
    QPushButton* play_pause = nullptr; // 播放暂停
    QPushButton* stop = nullptr;       // 停止播放
    QSlider* progress = nullptr;       // 播放进度: the position, in milliseconds; seeks
    QLabel* time = nullptr;            // 播放时间: "0:42 / 3:15"
    QSlider* volume = nullptr;         // 音量: 0 to 100
    QLabel* state = nullptr;           // 播放状态: the player's state as a sentence
};

// The strip's controls, made in `window` from `top` down and named for
// assistive technology; the strip holds no recording yet.
PlaybackStrip add_playback_strip(QWidget* window, int top);

// The height the strip takes below its top.
inline constexpr int kPlaybackStripHeight = 84;

// "m:ss", or "h:mm:ss" from an hour on; negative: kUnknownTime.
QString playback_time(qint64 milliseconds);

// 播放时间's text for a position in a recording of `length` (0: not known).
QString playback_time_of_length(qint64 position, qint64 length);

} // namespace velluno
