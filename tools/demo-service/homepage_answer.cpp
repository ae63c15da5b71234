/*
 * Builds the homepage answer as JSONP text: a compact object of a code and a data object, wrapped
 * in callback_0(...). The data object is the singer's profile in a fixed member order, followed by
 * ugclist, one page of the singer's songs. The unknown-singer answer uses the same wrapper, with
 * an error code and a message instead of data.
 */
#include "tools/demo-service/homepage_answer.h"

#include "tools/demo-service/json_members.h"
#include "tools/demo-service/media_addresses.h"

#include <algorithm>
#include <cstdint>

namespace velluno::demo {

namespace {

constexpr std::string_view kCallbackOpen = "callback_0(";
constexpr std::string_view kCallbackClose = ")";
constexpr std::string_view kCityId = "440300";
constexpr std::string_view kProvinceId = "440000";
constexpr std::string_view kUnknownSingerMessage = "用户不存在";
constexpr int kUnknownSingerCode = -1;

std::string wrapped(const std::string& json) {
    return std::string(kCallbackOpen) + json + std::string(kCallbackClose);
}

std::string song_list(const std::vector<SampleSong>& songs, const PageRequest& request) {
    // 64 bits: a page number and size near the int limit must not overflow.
    const auto size = static_cast<std::uint64_t>(request.size);
    // Page 2 of size 8 starts at index 8; with 10 songs end is 10, so the page holds two songs. A
    // page past the last song leaves end below first, so the loop never runs and the array is
    // empty.
    const std::uint64_t first = static_cast<std::uint64_t>(request.page - 1) * size;
    const std::uint64_t end = std::min<std::uint64_t>(first + size, songs.size());
    std::vector<std::string> elements;
    for (std::uint64_t i = first; i < end; ++i) {
        // Each list element carries only the title and the shareid, in that order.
        elements.push_back(compact_object(
            {text_member("title", songs[i].title), text_member("shareid", songs[i].shareid)}));
    }
    return compact_array(elements);
}

// The program reads the profile with byte markers, which fix this order: a text
// value right before "nickname", "sCityId" right after it, "age" first in its
// object, and "level" after a text value and right before "levelname".
std::string profile_and_songs(const SingerEntry& entry, const PageRequest& request,
                              std::string_view media_origin) {
    // entry.singer is dereferenced without a check, so callers must pass an entry that holds a
    // singer.
    const SampleSinger& singer = *entry.singer;
    // The entry's number, not the uid, picks the picture format.
    const std::string avatar =
        avatar_address(media_origin, singer.uid, picture_format_for(entry.number));
    return compact_object({
        text_member("kge_uid", singer.uid),
        text_member("nickname", singer.nickname),
        text_member("sCityId", kCityId),
        raw_member("info",
                   compact_object({number_member("age", singer.age), number_member("is_vip", 0)})),
        text_member("sProvinceId", kProvinceId),
        number_member("level", singer.level),
        text_member("levelname", singer.level_name),
        number_member("follower", singer.followers),
        number_member("following", singer.following),
        text_member("head_img_url", avatar),
        raw_member("ugclist", song_list(singer.songs, request)),
    });
}

} // namespace

std::string homepage_answer(const SingerEntry& entry, const PageRequest& request,
                            std::string_view media_origin) {
    return wrapped(
        compact_object({number_member("code", 0),
                        raw_member("data", profile_and_songs(entry, request, media_origin))}));
}

std::string unknown_singer_answer() {
    return wrapped(compact_object(
        {number_member("code", kUnknownSingerCode), text_member("msg", kUnknownSingerMessage)}));
}

} // namespace velluno::demo
