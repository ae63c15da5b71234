/*
 * Registers the service's HTTP GET handlers on an httplib server. Three fixed endpoints answer
 * JSONP or HTML from the sample data, and three file directories serve generated pictures and
 * recordings. Fixed paths are escaped into literal regex patterns. File routes capture the last
 * path segment, which the handlers parse back with the media_addresses functions. The lambdas
 * capture ServiceState by reference, so it must outlive the server; the song detail handler alone
 * changes it, through the play counter.
 */
#include "tools/demo-service/routes.h"

#include "tools/demo-service/homepage_answer.h"
#include "tools/demo-service/media_addresses.h"
#include "tools/demo-service/pictures.h"
#include "tools/demo-service/recording.h"
#include "tools/demo-service/share_page.h"
#include "tools/demo-service/song_detail_answer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <httplib.h>

namespace velluno::demo {

namespace {

using httplib::Request;
using httplib::Response;

constexpr std::string_view kHomepagePath = "/fcgi-bin/kg_ugc_get_homepage";
constexpr std::string_view kSongDetailPath = "/fcgi-bin/kg_ugc_getdetail";
constexpr std::string_view kSharePagePath = "/play.html";
// Captures one path segment, which the handlers read as matches[1].
constexpr std::string_view kFileNamePattern = "([^/]+)";
constexpr std::string_view kRegexMetacharacters = R"(\^$.|?*+()[]{})";

constexpr auto kUidKey = "share_uid";
constexpr auto kPageKey = "start";
constexpr auto kPageSizeKey = "num";
constexpr auto kShareidKey = "shareid";
constexpr auto kSharePageKey = "s";
constexpr int kFirstPage = 1;
constexpr int kDefaultPageSize = 8;

constexpr auto kJsonpType = "application/javascript; charset=utf-8";
constexpr auto kHtmlType = "text/html; charset=utf-8";
constexpr auto kPngType = "image/png";
constexpr auto kJpegType = "image/jpeg";
constexpr int kNotFound = 404;
constexpr int kServerError = 500;
constexpr int kRangeNotSatisfiable = 416;

struct RecordingType {
    std::string_view extension;
    const char* content_type;
};

// Content types are matched on the exact extension, dot included; any other extension is served as
// application/octet-stream.
constexpr std::array kRecordingTypes{
    RecordingType{".m4a", "audio/mp4"}, RecordingType{".mp3", "audio/mpeg"},
    RecordingType{".mp4", "video/mp4"}, RecordingType{".ogg", "audio/ogg"},
    RecordingType{".wav", "audio/wav"},
};
constexpr auto kOtherType = "application/octet-stream";

// httplib routes are regular expressions; the fixed paths must match literally.
std::string literal_pattern(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        if (kRegexMetacharacters.find(c) != std::string_view::npos) {
            // For example, "/play.html" becomes "/play\.html", so the dot matches only a literal
            // dot.
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

std::string file_route(std::string_view directory) {
    return literal_pattern(directory) + std::string(kFileNamePattern);
}

// A missing, malformed or non-positive value counts as absent.
int positive_param(const Request& request, const char* key, int fallback) {
    const std::string text = request.get_param_value(key);
    int value = 0;
    // from_chars fails on an empty, signless-junk or out-of-range value. The end check also
    // rejects trailing text such as "8x", and value >= 1 sends "start=0" back to page 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    return whole && value >= 1 ? value : fallback;
}

void answer_homepage(const Request& request, Response& response, const ServiceState& state) {
    const std::optional<SingerEntry> singer = find_singer(request.get_param_value(kUidKey));
    PageRequest page{positive_param(request, kPageKey, kFirstPage),
                     positive_param(request, kPageSizeKey, kDefaultPageSize)};
    // The page size is raised to at least the song count, so a request for 8 on a singer of 19
    // songs gets 19.
    if (singer && singer->singer->whole_list_on_first_page) {
        page.size = std::max(page.size, static_cast<int>(singer->singer->songs.size()));
    }
    // An unknown singer gets unknown_singer_answer with the default status, not a 404.
    response.set_content(singer ? homepage_answer(*singer, page, state.media_origin)
                                : unknown_singer_answer(),
                         kJsonpType);
}

void answer_song_detail(const Request& request, Response& response, ServiceState& state) {
    const std::optional<SongEntry> song = find_song(request.get_param_value(kShareidKey));
    if (!song) {
        response.set_content(unknown_song_answer(), kJsonpType);
        return;
    }
    // Counting happens before the answer is built, so the play_num returned already includes this
    // request.
    const int play_num = state.plays.count_play(song->song->shareid);
    response.set_content(song_detail_answer(*song, play_num, state.media_origin), kJsonpType);
}

void answer_share_page(const Request& request, Response& response, const ServiceState& state) {
    const std::optional<SongEntry> song = find_song(request.get_param_value(kSharePageKey));
    if (!song) {
        // Unlike the JSONP endpoints, an unknown share page answers 404 with an HTML body.
        response.status = kNotFound;
        response.set_content(missing_song_page(), kHtmlType);
        return;
    }
    response.set_content(share_page(*song, state.media_origin), kHtmlType);
}

void send_picture(Response& response, const std::string& bytes, PictureFormat format) {
    // Empty bytes mean encoding failed.
    if (bytes.empty()) {
        response.status = kServerError;
        return;
    }
    response.set_content(bytes, format == PictureFormat::png ? kPngType : kJpegType);
}

void answer_avatar(const Request& request, Response& response) {
    const std::optional<PictureName> name = parse_picture_name(request.matches[1].str());
    // Only a known singer's uid is served. The requested extension picks the format, so one uid
    // answers under both ".png" and ".jpg".
    if (!name || !find_singer(name->id)) {
        response.status = kNotFound;
        return;
    }
    send_picture(response, avatar_picture(name->id, name->format), name->format);
}

void answer_cover(const Request& request, Response& response) {
    const std::optional<PictureName> name = parse_picture_name(request.matches[1].str());
    // The cover shows the song's 1-based number within its singer's list.
    const std::optional<SongEntry> song = name ? find_song(name->id) : std::nullopt;
    if (!song) {
        response.status = kNotFound;
        return;
    }
    send_picture(response, cover_picture(name->id, song->number, name->format), name->format);
}

const char* recording_type(std::string_view extension) {
    for (const RecordingType& type : kRecordingTypes) {
        if (type.extension == extension) {
            return type.content_type;
        }
    }
    return kOtherType;
}

// httplib reads "bytes=first-last" as (first, last), "bytes=first-" as
// (first, -1) and "bytes=-length" as (-1, length); it answers a range that
// ends before it starts with 416 itself.
bool satisfiable(const httplib::Range& range, std::size_t size) {
    const auto [first, last] = range;
    // A suffix range (-1, length) is satisfiable when the length is positive; otherwise the first
    // byte must lie inside the file. With size 100: (100, -1) fails, (99, -1) passes and (-1, 0)
    // fails.
    return first < 0 ? last > 0 : static_cast<std::size_t>(first) < size;
}

// As a web server answers for a file: the whole of it, or the ranges asked
// for (206, with Content-Range, as httplib writes them); a range that lies
// beyond the end gets 416 with the length.
void send_file(const Request& request, Response& response, const std::string& bytes,
               const char* content_type) {
    response.set_header("Accept-Ranges", "bytes");
    // Every range must pass, so one bad range makes the whole answer 416. With no Range header the
    // list is empty and all_of yields true.
    const bool all_satisfiable = std::all_of(
        request.ranges.begin(), request.ranges.end(),
        [size = bytes.size()](const httplib::Range& range) { return satisfiable(range, size); });
    if (!all_satisfiable) {
        response.status = kRangeNotSatisfiable;
        response.set_header("Content-Range", "bytes */" + std::to_string(bytes.size()));
        return;
    }
    // The full content is handed to httplib, which cuts out any requested ranges when writing the
    // answer.
    response.set_content(bytes, content_type);
}

// A song's own tune, or its tone recording under the extension its address
// names; a lost one, or any other name, is not found.
void answer_recording(const Request& request, Response& response) {
    const std::optional<RecordingName> name = parse_recording_name(request.matches[1].str());
    const std::optional<SongEntry> entry = name ? find_song(name->shareid) : std::nullopt;
    // Name is always set once entry is. The extension must equal the one the address was built
    // with, so asking for ".mp3" when the song's recording is ".wav" gives 404.
    if (!entry || entry->song->recording_lost ||
        name->extension != recording_extension(*entry->song)) {
        response.status = kNotFound;
        return;
    }
    const SampleSong& song = *entry->song;
    // A plain tone takes precedence, then an empty file name gets the hashed tune, and otherwise
    // the built-in tone recording is read.
    const std::string bytes = song.recording_seconds > 0    ? tone_wav(song.recording_seconds)
                              : song.recording_file.empty() ? recording_wav(song.shareid)
                                                            : tone_recording(song.recording_file);
    // Of the three sources, only a tone recording that cannot be read yields empty bytes.
    if (bytes.empty()) {
        response.status = kServerError;
        return;
    }
    send_file(request, response, bytes, recording_type(name->extension));
}

} // namespace

void add_routes(httplib::Server& http, ServiceState& state) {
    http.Get(literal_pattern(kHomepagePath), [&state](const Request& request, Response& response) {
        answer_homepage(request, response, state);
    });
    http.Get(literal_pattern(kSongDetailPath),
             [&state](const Request& request, Response& response) {
                 answer_song_detail(request, response, state);
             });
    http.Get(literal_pattern(kSharePagePath), [&state](const Request& request, Response& response) {
        answer_share_page(request, response, state);
    });
    // The file routes take no state, so they are registered as plain functions.
    http.Get(file_route(kAvatarPath), answer_avatar);
    http.Get(file_route(kCoverPath), answer_cover);
    http.Get(file_route(kRecordingPath), answer_recording);
}

} // namespace velluno::demo
