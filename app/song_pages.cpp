/*
 * Reads homepage answers into pages of songs and shows them as numbered rows in the song list,
 * each page followed by one end row. The first page's end row offers more only when the page held
 * at least eight songs, and a later page's end row offers more whenever that page had any. A row
 * is later asked for its link through song_link, or asked whether it loads another page through
 * offers_next_page. offers_next_page compares the title cell with the load-more text converted to
 * local text.
 */
#include "app/song_pages.h"

#include "app/display_text.h"
#include "app/song_list_view.h"
#include "net/service_endpoints.h"
#include "text/charset.h"
#include "text/json_document.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace velluno {

namespace {

constexpr int kNumberColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kLinkColumn = 2;
constexpr int kColumnCount = 3;

constexpr int kSongsPerPage = 8;

constexpr std::string_view kSongsPath = "data.ugclist";
constexpr std::string_view kTitleMember = "title";
constexpr std::string_view kShareIdMember = "shareid";

// End rows, UTF-8.
constexpr std::string_view kLoadMore = "加载更多";
constexpr std::string_view kNoSongs = "没有数据了";
constexpr std::string_view kNoMoreSongs = "没有更多数据";

ListedSong listed_song(const JsonElement& song, const ServiceHosts& hosts) {
    return ListedSong{display_text(song.get_property(kTitleMember)),
                      display_text(share_link(hosts, song.get_property(kShareIdMember)))};
}

void append_song_rows(SongListView& list, const SongPage& page) {
    std::vector<QStringList> rows;
    rows.reserve(page.songs.size());
    // Numbering continues from the rows already in the list: after a first page of eight rows,
    // with its end row removed, the next song is numbered 9.
    int number = list.rowCount();
    for (const ListedSong& song : page.songs) {
        QStringList& row = rows.emplace_back(kColumnCount);
        row[kNumberColumn] = QString::number(++number);
        row[kTitleColumn] = song.title;
        row[kLinkColumn] = song.link;
    }
    // All rows of a page go into the list in one call.
    list.append_rows(rows);
}

void append_end_row(SongListView& list, std::string_view text) {
    // The end text is stored as local text in the title column, the same form that
    // offers_next_page compares against.
    list.set_cell(list.append_row(), kTitleColumn, utf8_to_local(text));
}

} // namespace

SongPage read_song_page(std::string_view answer, const ServiceHosts& hosts) {
    JsonDocument document;
    document.parse(answer);
    SongPage page;
    page.count = document.get_member_count(kSongsPath);
    // A negative count is clamped at zero before the cast to size_t.
    page.songs.reserve(static_cast<std::size_t>(std::max(page.count, 0)));
    document.for_each_element(kSongsPath, [&page, &hosts](int, const JsonElement& song) {
        page.songs.push_back(listed_song(song, hosts));
    });
    // An object in the list's place counts its members as songs, none of
    // which has a title or a shareid.
    while (std::ssize(page.songs) < page.count) {
        page.songs.push_back(ListedSong{QString(), display_text(share_link(hosts, {}))});
    }
    return page;
}

void show_first_page(SongListView& list, const SongPage& page) {
    append_song_rows(list, page);
    // Example: a count of 8 or more ends with the load-more row, and a count of 3 ends with the
    // no-data row.
    append_end_row(list, page.count >= kSongsPerPage ? kLoadMore : kNoSongs);
}

// Any later page with songs, a single one included, may be followed by
// another: only the next request tells.
void show_later_page(SongListView& list, const SongPage& page) {
    if (page.count < 1) {
        append_end_row(list, kNoMoreSongs);
        return;
    }
    append_song_rows(list, page);
    append_end_row(list, kLoadMore);
}

Text song_link(const SongListView& list, int row) {
    return list.cell_text(row, kLinkColumn);
}

bool offers_next_page(const SongListView& list, int row) {
    return list.cell_text(row, kTitleColumn) == utf8_to_local(kLoadMore);
}

} // namespace velluno
