#pragma once

#include "app/reading/song_page.h"
#include "text/text_types.h"

namespace velluno {

class SongListView;

// Songs come eight to a page. Each page's rows are followed by one end row
// that holds text in the title column only: "加载更多" offers the next page.

// Rows of the first page, from the homepage answer of a query, and its end row.
void show_first_page(SongListView& list, const SongPage& page);

// Rows of a later page, appended once the old end row is gone, and a new end row.
void show_later_page(SongListView& list, const SongPage& page);

// The end row of a page that could not be had: "加载更多" again, with the
// keyboard on it, so that a double-click or Enter asks for the same page once more.
void show_failed_page(SongListView& list);

// Selects the row of the song whose share link is `link`, the song that is
// open, or no row when the list does not hold it.
void select_song_row(SongListView& list, const Text& link);

// The share link in the row's link column; empty for end rows and for -1.
Text song_link(const SongListView& list, int row);
// The song's title in the row's title column.
Text song_title(const SongListView& list, int row);

// Whether the row's title reads exactly "加载更多": such a row loads the next page.
bool offers_next_page(const SongListView& list, int row);

} // namespace velluno
