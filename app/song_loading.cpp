#include "app/song_loading.h"

#include "app/comment_list.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/charset.h"
#include "text/local_round_trip.h"

namespace velluno {

namespace {

std::string_view text_view(const Bytes& bytes) {
    return up_to_first_zero(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

// The detail answer is read by markers and patterns over the whole text,
// envelope and all (the homepage's differs, see homepage_query.cpp); a byte
// that is not UTF-8 shows as U+FFFD instead of emptying the song. The answer
// is checked, cleaned and its comments read in UTF-8, in the form its local
// text would give back, and converted to local text once, cleaned. A large
// answer is held in each of its forms once at most: each one is let go as
// soon as the next one is made.
SongFetch fetch_song(const ServiceHosts& hosts, std::string_view shareid, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome =
        web_request_outcome(song_detail_url(hosts, shareid), {}, std::move(cancel));
    std::string_view answer = text_view(outcome.answer);
    std::string read_back;
    if (!reads_back_unchanged(answer)) {
        read_back = local_to_utf8(utf8_to_local(answer));
        Bytes().swap(outcome.answer);
        answer = read_back;
    }
    SongFetch fetched;
    fetched.trouble = trouble_of(outcome, [answer] { return check_song_answer_utf8(answer); });
    // The fields' markers would still find values in an answer that failed its check.
    if (!fetched.trouble) {
        std::string cleaned = clean_song_text_utf8(answer);
        Bytes().swap(outcome.answer);
        std::string().swap(read_back);
        fetched.comments = read_comments_utf8(cleaned);
        fetched.song_json = utf8_to_local(cleaned);
    }
    return fetched;
}

CoverFetch fetch_cover(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    return CoverFetch{std::move(outcome.answer), std::move(outcome.failure)};
}

} // namespace velluno
