/*
 * Reads one page of homepage songs from a parsed answer into title and share-link pairs ready for
 * display. The list is padded so it holds at least as many songs as the answer's count reports.
 */
#include "app/reading/song_page.h"

#include "app/reading/display_text.h"
#include "net/service_endpoints.h"
#include "text/json_document.h"

#include <algorithm>

namespace velluno {

namespace {

constexpr std::string_view kSongsPath = "data.ugclist";
constexpr std::string_view kTitleMember = "title";
constexpr std::string_view kShareIdMember = "shareid";

ListedSong listed_song(const JsonElement& song, const ServiceHosts& hosts) {
    return ListedSong{display_text(song.get_property(kTitleMember)),
                      display_text(share_link(hosts, song.get_property(kShareIdMember)))};
}

} // namespace

SongPage read_song_page(std::string_view answer, const ServiceHosts& hosts) {
    JsonDocument document;
    document.parse(answer);
    SongPage page;
    page.count = document.get_member_count(kSongsPath);
    // A negative count is clamped at zero so the cast to size_t cannot turn it into a huge
    // reservation.
    page.songs.reserve(static_cast<std::size_t>(std::max(page.count, 0)));
    document.for_each_element(kSongsPath, [&page, &hosts](int, const JsonElement& song) {
        page.songs.push_back(listed_song(song, hosts));
    });
    // An object in the list's place counts its members as songs, none of
    // which has a title or a shareid.
    while (std::ssize(page.songs) < page.count) {
        // Each padded song has an empty title and the share link built from an empty shareid.
        page.songs.push_back(ListedSong{QString(), display_text(share_link(hosts, {}))});
    }
    return page;
}

} // namespace velluno
