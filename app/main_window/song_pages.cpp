/*
 * Lays pages of songs into a SongListView, each page's rows and one end row added in a single
 * append. Later calls read links and titles back by column, and the end row's title text alone
 * decides whether a row asks for the next page.
 */
#include "app/main_window/song_pages.h"

#include "app/main_window/song_list_view.h"
#include "app/reading/display_text.h"
#include "text/charset.h"

#include <string>
#include <vector>

namespace velluno {

namespace {

// A first page that reports at least this many songs gets the kLoadMore end row; a smaller count
// gets kNoSongs.
constexpr int kSongsPerPage = 8;

// End rows, UTF-8.
constexpr std::string_view kLoadMore = "加载更多";
constexpr std::string_view kNoSongs = "没有数据了";
constexpr std::string_view kNoMoreSongs = "没有更多数据";

SongRow end_row(std::string_view text) {
    SongRow row;
    row[title_column] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return row;
}

// The page's songs and the end row after them, in one insertion.
void append_page(SongListView& list, const SongPage& page, std::string_view end_text) {
    std::vector<SongRow> rows;
    rows.reserve(page.songs.size() + 1);
    // Numbers continue from the current row count. Once the old end row is gone, a second page
    // after eight songs is numbered 9 to 16.
    int number = list.row_count();
    for (const ListedSong& song : page.songs) {
        SongRow& row = rows.emplace_back();
        row[number_column] = QString::number(++number);
        row[title_column] = song.title;
        row[link_column] = song.link;
    }
    rows.push_back(end_row(end_text));
    list.append_rows(std::move(rows));
}

} // namespace

void show_first_page(SongListView& list, const SongPage& page) {
    append_page(list, page, page.count >= kSongsPerPage ? kLoadMore : kNoSongs);
}

// Any later page with songs, a single one included, may be followed by
// another: only the next request tells.
void show_later_page(SongListView& list, const SongPage& page) {
    // A later page with no songs still gets an end row, kNoMoreSongs, which offers no further
    // page.
    if (page.count < 1) {
        append_page(list, SongPage{}, kNoMoreSongs);
        return;
    }
    append_page(list, page, kLoadMore);
}

void show_failed_page(SongListView& list) {
    list.append_rows({end_row(kLoadMore)});
    list.frame_row(list.row_count() - 1);
}

void select_song_row(SongListView& list, const Text& link) {
    // An empty link skips the loop, because end rows also hold an empty link. The selection is
    // then cleared.
    for (int row = 0; !link.empty() && row < list.row_count(); ++row) {
        if (song_link(list, row) == link) {
            list.selectRow(row);
            return;
        }
    }
    list.clear_current_row();
}

Text song_link(const SongListView& list, int row) {
    return list.cell_text(row, link_column);
}

Text song_title(const SongListView& list, int row) {
    return list.cell_text(row, title_column);
}

bool offers_next_page(const SongListView& list, int row) {
    // Cells come back as local text, so the UTF-8 constant is converted before the exact
    // comparison.
    return list.cell_text(row, title_column) == utf8_to_local(kLoadMore);
}

} // namespace velluno
