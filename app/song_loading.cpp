#include "app/song_loading.h"

#include "app/comment_list.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/charset.h"

namespace velluno {

namespace {

std::string_view text_view(const Bytes& bytes) {
    return up_to_first_zero(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

// The detail answer is read by markers and patterns over the whole text,
// envelope and all (the homepage's differs, see homepage_query.cpp); a byte
// that is not UTF-8 shows as U+FFFD instead of emptying the song. A large
// answer is held in each of its forms once at most: each one is let go as
// soon as the next one is made.
SongFetch fetch_song(const ServiceHosts& hosts, std::string_view shareid, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome =
        web_request_outcome(song_detail_url(hosts, shareid), {}, std::move(cancel));
    Text answer = utf8_to_local(text_view(outcome.answer));
    Bytes().swap(outcome.answer);
    SongFetch fetched;
    fetched.trouble = trouble_of(outcome, [&answer] { return check_song_answer(answer); });
    // The fields' markers would still find values in an answer that failed its check.
    if (!fetched.trouble) {
        fetched.song_json = clean_song_text(std::move(answer));
        fetched.comments = read_comments(fetched.song_json);
    }
    return fetched;
}

CoverFetch fetch_cover(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    return CoverFetch{std::move(outcome.answer), std::move(outcome.failure)};
}

} // namespace velluno
