// The homepage answer's steps, as a query and a later page take them: the
// whole input is the answer body, callback_0(...) envelope included.

#include "app/main_window/song_list_view.h"
#include "app/main_window/song_pages.h"
#include "app/reading/display_text.h"
#include "app/reading/homepage_answer.h"
#include "app/texts/label_text.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/gui_application.h"

namespace {
const velluno::ServiceHosts kHosts{"127.0.0.1:18653", "127.0.0.1:18653"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velluno::fuzz::ensure_gui_application();
    // The same bytes serve as an address for uid_from_address and as the answer body.
    const velluno::Bytes body(data, data + size);
    static_cast<void>(velluno::uid_from_address(velluno::fuzz::as_text(data, size)));

    const velluno::Text answer = velluno::unwrap_homepage_answer(body);
    static_cast<void>(velluno::avatar_url(answer));
    const QString card =
        velluno::label_text(velluno::display_text(velluno::profile_card_text(answer)));
    // label_text must bound any card to kMaxLabelLength; a longer one traps.
    if (card.size() > velluno::kMaxLabelLength) {
        __builtin_trap();
    }

    // The page is shown first on an empty list, then, after its last row is deleted when there is
    // one, again as a later page, so the append path meets a list already filled.
    const velluno::SongPage page = velluno::read_song_page(answer, kHosts);
    velluno::SongListView list;
    velluno::show_first_page(list, page);
    if (list.row_count() > 0) {
        list.delete_row(list.row_count() - 1);
    }
    velluno::show_later_page(list, page);
    // Rows -1 and row_count() lie just outside each end, so song_link and offers_next_page meet
    // both out-of-range rows as well as every real one.
    for (int row = -1; row <= list.row_count(); ++row) {
        static_cast<void>(velluno::song_link(list, row));
        static_cast<void>(velluno::offers_next_page(list, row));
    }
    return 0;
}
