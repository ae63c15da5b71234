#include "app/song_pages.h"

#include "app/song_list_view.h"
#include "net/service_endpoints.h"
#include "text/charset.h"
#include "text/json_document.h"

#include <string>

namespace velluno {

namespace {

constexpr int kNumberColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kLinkColumn = 2;

constexpr int kSongsPerPage = 8;

constexpr std::string_view kSongsPath = "data.ugclist";
constexpr std::string_view kTitleMember = "title";
constexpr std::string_view kShareIdMember = "shareid";

// End rows, UTF-8.
constexpr std::string_view kLoadMore = "加载更多";
constexpr std::string_view kNoSongs = "没有数据了";
constexpr std::string_view kNoMoreSongs = "没有更多数据";

Text song_member_path(int index, std::string_view member) {
    return Text(kSongsPath) + "[" + std::to_string(index) + "]." + Text(member);
}

void append_song_rows(SongListView& list, const SongPage& page, const ServiceHosts& hosts) {
    for (const ListedSong& song : page.songs) {
        const int row = list.append_row();
        list.set_cell(row, kNumberColumn, std::to_string(row + 1));
        list.set_cell(row, kTitleColumn, song.title);
        list.set_cell(row, kLinkColumn, share_link(hosts, song.shareid));
    }
}

void append_end_row(SongListView& list, std::string_view text) {
    list.set_cell(list.append_row(), kTitleColumn, utf8_to_local(text));
}

} // namespace

SongPage read_song_page(std::string_view answer) {
    JsonDocument document;
    document.parse(answer);
    SongPage page;
    page.count = document.get_member_count(kSongsPath);
    for (int index = 0; index < page.count; ++index) {
        page.songs.push_back(
            ListedSong{document.get_property(song_member_path(index, kTitleMember)),
                       document.get_property(song_member_path(index, kShareIdMember))});
    }
    return page;
}

void show_first_page(SongListView& list, const SongPage& page, const ServiceHosts& hosts) {
    append_song_rows(list, page, hosts);
    append_end_row(list, page.count >= kSongsPerPage ? kLoadMore : kNoSongs);
}

// Any later page with songs, a single one included, may be followed by
// another: only the next request tells.
void show_later_page(SongListView& list, const SongPage& page, const ServiceHosts& hosts) {
    if (page.count < 1) {
        append_end_row(list, kNoMoreSongs);
        return;
    }
    append_song_rows(list, page, hosts);
    append_end_row(list, kLoadMore);
}

Text song_link(const SongListView& list, int row) {
    return list.cell_text(row, kLinkColumn);
}

bool offers_next_page(const SongListView& list, int row) {
    return list.cell_text(row, kTitleColumn) == utf8_to_local(kLoadMore);
}

} // namespace velluno
