/*
 * Loads a song's detail answer and shows it in the info window. fetch_song_details takes the
 * shareid from the link, requests the answer, then converts it to local text and cleans it.
 * show_song_details reads the name, introduction and cover address from that text by markers,
 * fetches the cover and refills the comment list.
 */
#include "app/song_details.h"

#include "app/comment_list.h"
#include "app/display_text.h"
#include "app/info_window.h"
#include "app/label_text.h"
#include "app/picture_box.h"
#include "app/song_link.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/charset.h"
#include "text/text_between.h"

#include <QLabel>
#include <QTableWidget>

namespace velluno {

namespace {

constexpr std::string_view kFieldEnd = "\",";
constexpr std::string_view kSongNameStart = "\"song_name\":\"";
constexpr std::string_view kIntroductionStart = "\"content\":\"";
constexpr std::string_view kCoverStart = "\"cover\":\"";

constexpr auto kSongNamePrefix = "歌名：";
constexpr auto kIntroductionPrefix = "介绍：";

void show_field(QLabel& label, const char* prefix, std::string_view song_json,
                std::string_view start) {
    // The value between the markers goes through display_text, gets its caption put in front, and
    // the whole is shortened by label_text.
    label.setText(label_text(QString::fromUtf8(prefix) +
                             display_text(text_between(song_json, start, kFieldEnd))));
}

} // namespace

SongDetails fetch_song_details(const ServiceHosts& hosts, std::string_view link) {
    SongDetails details{.shareid = shareid_of_link(hosts, link), .song_json = {}};
    const Text answer = web_get_text(song_detail_url(hosts, details.shareid));
    details.song_json = clean_song_text(utf8_to_local(answer));
    return details;
}

void show_song_details(InfoWindow& window, std::string_view song_json) {
    show_field(*window.name_label(), kSongNamePrefix, song_json, kSongNameStart);
    show_field(*window.introduction_label(), kIntroductionPrefix, song_json, kIntroductionStart);
    show_picture(window.cover_box(),
                 fetch_url_bytes(text_between(song_json, kCoverStart, kFieldEnd)));
    // Rows are cleared first so the comments of a song shown earlier do not stay above the new
    // ones.
    window.comment_list()->setRowCount(0);
    fill_comment_list(*window.comment_list(), song_json);
}

} // namespace velluno
