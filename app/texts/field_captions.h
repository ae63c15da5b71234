#pragma once

// Captions that a window's layout writes and a handler writes again in front
// of the value it fills in, so both must be the same text.
namespace velluno::field_captions {

inline constexpr auto kSongName = "歌名：";     // info window 标签1
inline constexpr auto kIntroduction = "介绍："; // info window 标签2
inline constexpr auto kPlayCount = "访问量：";  // main window 标签3

} // namespace velluno::field_captions
