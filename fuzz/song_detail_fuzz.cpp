// The song-detail answer's steps, as opening a song, its comments, the play
// buttons and a poll take them: the whole input is the answer body. Opening a
// song reads the answer in UTF-8; when the answer passes its check, the song
// text and comments must be those of the same steps taken on its local text.

#include "app/info_window/comment_list.h"
#include "app/info_window/playback.h"
#include "app/reading/display_text.h"
#include "app/reading/song_link.h"
#include "app/reading/song_loading.h"
#include "app/texts/label_text.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/gui_application.h"
#include "text/charset.h"
#include "text/text_between.h"

#include <QTableWidget>

#include <array>

namespace {

const velluno::ServiceHosts kHosts{"127.0.0.1:18653", "127.0.0.1:18653"};

// The fields the info window and the poll show, with their answer markers.
constexpr std::array<std::array<std::string_view, 2>, 4> kShownFields{{
    {"\"song_name\":\"", "\","},
    {"\"content\":\"", "\","},
    {"\"cover\":\"", "\","},
    {"\"play_num\":", ","},
}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velluno::fuzz::ensure_gui_application();
    const std::string_view body = velluno::fuzz::as_text(data, size);
    static_cast<void>(velluno::shareid_of_link(kHosts, body));

    const velluno::Text song_json = velluno::clean_song_text(velluno::utf8_to_local(body));
    const velluno::SongFetch opened =
        velluno::read_song_answer(velluno::Bytes(body.begin(), body.end()));
    if (!opened.failure &&
        (opened.song_json != song_json || opened.comments != velluno::read_comments(song_json))) {
        __builtin_trap();
    }
    for (const auto& [start, end] : kShownFields) {
        const QString shown = velluno::label_text(
            velluno::display_text(velluno::text_between(song_json, start, end)));
        if (shown.size() > velluno::kMaxLabelLength) {
            __builtin_trap();
        }
    }

    QTableWidget comments(0, 2);
    velluno::fill_comment_list(comments, song_json);
    if (comments.rowCount() < 1) {
        __builtin_trap();
    }

    const std::optional<QUrl> address =
        velluno::web_address(velluno::display_text(velluno::play_address(song_json)));
    if (address && address->toEncoded().size() > velluno::kMaxAddressBytes) {
        __builtin_trap();
    }
    return 0;
}
