#pragma once

// The object names the program gives its controls. Both windows use some of
// the same names, so each window has its own set.

namespace velluno::main_window_controls {

inline constexpr auto kAddressCaption = "标签1";
inline constexpr auto kAddressBox = "编辑框1";
inline constexpr auto kQueryButton = "按钮1";
inline constexpr auto kAvatar = "图片框1";
inline constexpr auto kProfileCard = "标签2";
inline constexpr auto kPollStartButton = "按钮2";
inline constexpr auto kPollStopButton = "按钮3";
inline constexpr auto kPlayCount = "标签3";
inline constexpr auto kPollHint = "标签4";
inline constexpr auto kSongList = "超级列表框1";
// Hidden beyond the window's right edge: the link of the song opened last.
inline constexpr auto kSongLink = "编辑框2";
inline constexpr auto kPollTimer = "时钟1";
// What runs and what failed, at the bottom of the window.
inline constexpr auto kStatusLine = "标签5";
// Under the status line once polling starts: the play count's chart, the
// line above it and the button that saves the series.
inline constexpr auto kChartPanel = "走势面板";
inline constexpr auto kPlayCountChart = "播放量走势";
inline constexpr auto kChartSummary = "走势概况";
inline constexpr auto kChartExport = "导出走势";

} // namespace velluno::main_window_controls

namespace velluno::info_window_controls {

inline constexpr auto kSongName = "标签1";
inline constexpr auto kIntroduction = "标签2";
inline constexpr auto kCover = "图片框1";
inline constexpr auto kComments = "超级列表框1";
inline constexpr auto kPlayButton = "按钮1";
inline constexpr auto kBrowserButton = "按钮2";
inline constexpr auto kPlayer = "超文本浏览框1";
// The playback strip below the buttons.
inline constexpr auto kPlayPause = "播放暂停";
inline constexpr auto kStopPlaying = "停止播放";
inline constexpr auto kProgress = "播放进度";
inline constexpr auto kPlayTime = "播放时间";
inline constexpr auto kVolume = "音量";
inline constexpr auto kVolumeCaption = "音量标签";
inline constexpr auto kPlayState = "播放状态";
// Saving the recording, in the strip: the button is 保存录音 and, while a
// save runs, 取消保存.
inline constexpr auto kSaveRecording = "保存录音";
inline constexpr auto kCancelSave = "取消保存";
inline constexpr auto kSaveProgress = "保存进度";
inline constexpr auto kSaveState = "保存状态";
inline constexpr auto kOpenFolder = "打开所在文件夹";

} // namespace velluno::info_window_controls
