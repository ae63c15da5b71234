#include "app/reading/song_loading.h"

#include "app/reading/picture_decoding.h"
#include "app/reading/song_comments.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/charset.h"
#include "text/local_round_trip.h"
#include "text/text_between.h"

#include <future>

namespace velluno {

namespace {

constexpr std::string_view kCoverStart = "\"cover\":\"";
constexpr std::string_view kCoverEnd = "\",";

std::string_view text_view(const Bytes& bytes) {
    return up_to_first_zero(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Below this size an answer is read faster on one thread than it takes to
// start another (and to open that thread's converters).
constexpr std::size_t kSideBySideBytes = 256 * 1024;

// Runs `step` on a thread of its own for an answer of `size` bytes that is
// worth one; otherwise, and where no thread can be started, it runs when its
// result is asked for.
template <typename Step> auto beside(std::size_t size, Step step) {
    const std::launch policy = size >= kSideBySideBytes ? std::launch::async | std::launch::deferred
                                                        : std::launch::deferred;
    return std::async(policy, std::move(step));
}

} // namespace

// The detail answer is read by markers and patterns over the whole text,
// envelope and all (the homepage's differs, see homepage_query.cpp); a byte
// that is not UTF-8 shows as U+FFFD instead of emptying the song. The answer
// is checked, cleaned and its comments read in UTF-8, in the form its local
// text would give back, and converted to local text once, cleaned. Steps
// that do not wait for each other run side by side: the check beside the
// cleaning (whose result goes unused when the check fails, for the fields'
// markers would still find values in such an answer), the conversion beside
// the reading of the comments. A large answer is held in each of its forms
// once at most: each one is let go as soon as the next one is made and no
// step reads it any more.
SongFetch read_song_answer(Bytes answer_bytes) {
    SongFetch fetched;
    std::string_view answer = text_view(answer_bytes);
    std::string read_back;
    if (!reads_back_unchanged(answer)) {
        read_back = local_to_utf8(utf8_to_local(answer));
        Bytes().swap(answer_bytes);
        answer = read_back;
    }
    std::future<std::optional<AnswerFailure>> check =
        beside(answer.size(), [answer] { return check_song_answer_utf8(answer); });
    const std::string cleaned = clean_song_text_utf8(answer);
    const std::optional<AnswerFailure> problem = check.get();
    Bytes().swap(answer_bytes);
    std::string().swap(read_back);
    if (problem) {
        fetched.failure = FetchFailure{*problem};
        return fetched;
    }
    std::future<Text> song_json =
        beside(cleaned.size(), [&cleaned] { return utf8_to_local(cleaned); });
    fetched.comments = read_comments_utf8(cleaned);
    fetched.song_json = song_json.get();
    return fetched;
}

SongFetch fetch_song(const ServiceHosts& hosts, std::string_view shareid, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome =
        web_request_outcome(song_detail_url(hosts, shareid), {}, std::move(cancel));
    if (outcome.failure) {
        SongFetch failed;
        failed.failure = FetchFailure{*outcome.failure};
        return failed;
    }
    return read_song_answer(std::move(outcome.answer));
}

CoverFetch fetch_cover(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    CoverFetch fetched{decode_picture(outcome.answer), std::nullopt};
    if (outcome.failure) {
        fetched.failure = FetchFailure{*outcome.failure};
    }
    return fetched;
}

Text cover_url(std::string_view song_json) {
    return text_between(song_json, kCoverStart, kCoverEnd);
}

} // namespace velluno
