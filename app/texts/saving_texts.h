#pragma once

// The fixed texts of saving a recording, in the info window's playback strip.
// "%1" and "%2" stand for sizes, a speed, a path, a folder or a song's name,
// filled in with QString::arg.

namespace velluno::saving_texts {

// The buttons, and what assistive technology reads for them.
inline constexpr auto kSave = "保存录音…";
inline constexpr auto kCancel = "取消保存";
inline constexpr auto kOpenFolder = "打开所在文件夹";
inline constexpr auto kSaveDescription = "把这首歌的录音保存到你选的文件";
inline constexpr auto kProgressName = "保存进度";
inline constexpr auto kStateName = "保存状态";

// The save dialog: its caption, and the filter for a recording of `%1`'s
// extension.
inline constexpr auto kDialogCaption = "保存录音";
inline constexpr auto kRecordingFilter = "录音 (*%1)";
inline constexpr auto kAnyFileFilter = "所有文件 (*)";
// The suggested name of a song without a usable name.
inline constexpr auto kUnnamedRecording = "录音";

// 保存状态 while a save runs: megabytes (10^6 bytes) saved, of how many, and
// the speed so far; a save for a song no longer shown names it first.
inline constexpr auto kLearningFormat = "正在查询录音的格式…";
inline constexpr auto kSavedOfLength = "已保存 %1 / %2 MB，%3 MB/s";
inline constexpr auto kSavedSoFar = "已保存 %1 MB，%2 MB/s";
inline constexpr auto kForSong = "《%1》%2";

// 保存状态 once a save has ended.
inline constexpr auto kSavedTo = "已保存到 %1";
// What failed, with status_texts::kFailedBecause or kCancelled: "保存录音失败：…".
inline constexpr auto kSaving = "保存录音";
inline constexpr auto kDiskFull = "磁盘空间不足";
inline constexpr auto kNoPermission = "没有写入权限：%1";
inline constexpr auto kFolderGone = "文件夹已不存在：%1";
inline constexpr auto kTooLarge = "录音大于 2 GiB";
inline constexpr auto kIncomplete = "录音不完整：收到 %1 字节，应有 %2 字节";
inline constexpr auto kWriteFailed = "无法写入：%1";

} // namespace velluno::saving_texts
