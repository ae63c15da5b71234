#include "app/song_loading.h"

#include "app/comment_list.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/charset.h"

namespace velluno {

// The detail answer is read by markers and patterns over the whole text,
// envelope and all (the homepage's differs, see homepage_query.cpp); a byte
// that is not UTF-8 shows as U+FFFD instead of emptying the song.
SongFetch fetch_song(const ServiceHosts& hosts, std::string_view shareid, std::stop_token cancel) {
    const ExchangeOutcome<Bytes> outcome =
        web_request_outcome(song_detail_url(hosts, shareid), {}, std::move(cancel));
    const Text answer = utf8_to_local(text_from_bytes(outcome.answer));
    SongFetch fetched;
    fetched.trouble = trouble_of(outcome, [&answer] { return check_song_answer(answer); });
    fetched.song_json = clean_song_text(answer);
    return fetched;
}

CoverFetch fetch_cover(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    return CoverFetch{std::move(outcome.answer), std::move(outcome.failure)};
}

} // namespace velluno
