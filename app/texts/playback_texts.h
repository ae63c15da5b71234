#pragma once

// The fixed texts of the info window's playback strip. "%1" and "%2" stand
// for a song's name, a share, a format, a package or a host, filled in with
// QString::arg.

namespace velluno::playback_texts {

// The controls' captions and what assistive technology reads for them.
inline constexpr auto kPlay = "播放";
inline constexpr auto kPause = "暂停";
inline constexpr auto kStop = "停止";
inline constexpr auto kPlayPauseName = "播放或暂停";
inline constexpr auto kStopName = "停止播放";
inline constexpr auto kProgressName = "播放进度";
inline constexpr auto kProgressDescription = "左右方向键前后跳 5 秒";
inline constexpr auto kTimeName = "播放时间";
inline constexpr auto kVolumeCaption = "音量";
inline constexpr auto kStateName = "播放状态";

// 播放时间: "0:42 / 3:15"; a length not yet known reads kUnknownTime.
inline constexpr auto kTimeOfLength = "%1 / %2";
inline constexpr auto kUnknownTime = "--:--";

// 播放状态: the player's state as a sentence.
inline constexpr auto kConnecting = "正在连接…";
inline constexpr auto kBuffering = "正在缓冲 %1%";
inline constexpr auto kDownloading = "正在下载录音…";
inline constexpr auto kPlaying = "正在播放：%1";
inline constexpr auto kPaused = "已暂停";
inline constexpr auto kStopped = "已停止";
inline constexpr auto kFinished = "播放完毕";

// What failed, with status_texts::kFailedBecause: "播放失败：…".
inline constexpr auto kPlayback = "播放";
inline constexpr auto kNotFound = "找不到录音（%1 回答状态 %2）";
inline constexpr auto kNoDecoder = "没有 %1 的解码器，请安装 %2";
inline constexpr auto kUndecodable = "无法识别录音的格式";
inline constexpr auto kNoRecording = "这首歌没有录音的地址";
inline constexpr auto kNoSoundDevice = "没有可用的声音设备";
inline constexpr auto kNotWebAddress = "录音的地址不是 http 或 https 网址";

// The formats as 播放状态 names them.
inline constexpr auto kMp4Format = "MP4（AAC）";
inline constexpr auto kMp3Format = "MP3";
inline constexpr auto kOggVorbisFormat = "Ogg Vorbis";
inline constexpr auto kWavFormat = "WAV";

} // namespace velluno::playback_texts
