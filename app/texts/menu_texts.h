#pragma once

// The captions of the lists' context menus.

namespace velluno::menu_texts {

// A song's row in the main window's list.
inline constexpr auto kOpenSong = "打开歌曲";
inline constexpr auto kCopyLink = "复制链接";
inline constexpr auto kOpenInBrowser = "在浏览器中打开";

// A comment's row in the info window.
inline constexpr auto kCopyComment = "复制评论";

} // namespace velluno::menu_texts
