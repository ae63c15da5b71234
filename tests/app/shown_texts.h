#pragma once

// Texts the windows show, as the widget tests expect to read them. They are
// written out here rather than taken from the program, so that a changed text
// in the program fails the tests.

namespace velluno::test {

// End rows of the song list.
inline constexpr auto kLoadMore = "加载更多";
inline constexpr auto kNoSongs = "没有数据了";
inline constexpr auto kNoMoreSongs = "没有更多数据";
// The profile card of an answer that holds none of its values.
inline constexpr auto kEmptyCard =
    "UID:\r\n\r\n昵称:\r\n\r\n年龄:\r\n\r\n等级:\r\n\r\n等级名:\r\n\r\n粉丝:\r\n\r\n关注:";
// The info window's captions and the comment list's hint.
inline constexpr auto kNameCaption = "歌名：";
inline constexpr auto kIntroductionCaption = "介绍：";
inline constexpr auto kNoCommentHint = "可能还没人评论哦！";
// 标签3's caption.
inline constexpr auto kPlayCountCaption = "访问量：";
// The status line when a query could not connect; the host follows.
inline constexpr auto kQueryCannotConnect = "查询失败：无法连接 ";

} // namespace velluno::test
