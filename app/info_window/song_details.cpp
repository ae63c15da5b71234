/*
 * Fills the info window from a song's raw JSON answer. The name and the introduction are cut out
 * as the text between their key and the next quote-comma, unescaped, made ready for display and
 * shown after their captions; then come the cover, the comments and the recording offer. The
 * three-argument form reads the comments from the same text first. song_name_of uses the same
 * extraction, so it gives exactly the name the window shows.
 */
#include "app/info_window/song_details.h"

#include "app/info_window/comment_list.h"
#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/reading/display_text.h"
#include "app/texts/field_captions.h"
#include "app/texts/label_text.h"
#include "app/widgets/picture_box.h"
#include "text/json_string_unescape.h"
#include "text/text_between.h"

#include <QLabel>
#include <QTableWidget>

namespace velluno {

namespace {

constexpr std::string_view kFieldEnd = "\",";
constexpr std::string_view kSongNameStart = "\"song_name\":\"";
constexpr std::string_view kIntroductionStart = "\"content\":\"";

// The value runs to its closing quote, also past an escaped quote and comma.
QString field_text(std::string_view song_json, std::string_view start) {
    return display_text(shown_json_text(json_string_between(song_json, start, kFieldEnd)));
}

void show_field(QLabel& label, const char* prefix, std::string_view song_json,
                std::string_view start) {
    // label_text is applied after the caption is joined, so both parts are prepared together.
    label.setText(label_text(QString::fromUtf8(prefix) + field_text(song_json, start)));
}

} // namespace

void show_song_details(InfoWindow& window, std::string_view song_json, const QImage& cover) {
    show_song_details(window, song_json, read_comments(song_json), cover);
}

void show_song_details(InfoWindow& window, std::string_view song_json,
                       const std::vector<CommentRow>& comments, const QImage& cover) {
    show_field(*window.name_label(), field_captions::kSongName, song_json, kSongNameStart);
    show_field(*window.introduction_label(), field_captions::kIntroduction, song_json,
               kIntroductionStart);
    show_picture(window.cover_box(), cover);
    // The old rows are cleared first, so a previous song's comments never mix with the new ones.
    window.comment_list()->setRowCount(0);
    show_comments(*window.comment_list(), comments);
    // The recording is offered last, once the fields it sits beside are filled.
    offer_recording(window, song_json);
}

QString song_name_of(std::string_view song_json) {
    return field_text(song_json, kSongNameStart);
}

} // namespace velluno
