#pragma once

// Texts that 标签3, the play count, shows about the song it counts.

namespace velluno::play_count_texts {

// Its tooltip and what assistive technology reads for it once a song is
// open; "%1" stands for the song's title in the list.
inline constexpr auto kCountedSong = "最近打开的歌曲《%1》的播放量";

} // namespace velluno::play_count_texts
