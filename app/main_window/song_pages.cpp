#include "app/main_window/song_pages.h"

#include "app/main_window/song_list_view.h"
#include "app/reading/display_text.h"
#include "text/charset.h"

#include <QStringList>

#include <string>
#include <vector>

namespace velluno {

namespace {

constexpr int kNumberColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kLinkColumn = 2;
constexpr int kColumnCount = 3;

constexpr int kSongsPerPage = 8;

// End rows, UTF-8.
constexpr std::string_view kLoadMore = "加载更多";
constexpr std::string_view kNoSongs = "没有数据了";
constexpr std::string_view kNoMoreSongs = "没有更多数据";

void append_song_rows(SongListView& list, const SongPage& page) {
    std::vector<QStringList> rows;
    rows.reserve(page.songs.size());
    int number = list.rowCount();
    for (const ListedSong& song : page.songs) {
        QStringList& row = rows.emplace_back(kColumnCount);
        row[kNumberColumn] = QString::number(++number);
        row[kTitleColumn] = song.title;
        row[kLinkColumn] = song.link;
    }
    list.append_rows(rows);
}

void append_end_row(SongListView& list, std::string_view text) {
    list.set_cell(list.append_row(), kTitleColumn, utf8_to_local(text));
}

} // namespace

void show_first_page(SongListView& list, const SongPage& page) {
    append_song_rows(list, page);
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

void show_failed_page(SongListView& list) {
    append_end_row(list, kLoadMore);
    list.frame_row(list.rowCount() - 1);
}

void select_song_row(SongListView& list, const Text& link) {
    for (int row = 0; !link.empty() && row < list.rowCount(); ++row) {
        if (song_link(list, row) == link) {
            list.selectRow(row);
            return;
        }
    }
    list.clear_current_row();
}

Text song_link(const SongListView& list, int row) {
    return list.cell_text(row, kLinkColumn);
}

Text song_title(const SongListView& list, int row) {
    return list.cell_text(row, kTitleColumn);
}

bool offers_next_page(const SongListView& list, int row) {
    return list.cell_text(row, kTitleColumn) == utf8_to_local(kLoadMore);
}

} // namespace velluno
