#include "app/reading/homepage_query.h"

#include "app/reading/homepage_answer.h"
#include "app/reading/picture_decoding.h"
#include "net/fetch_url_bytes.h"
#include "net/service_endpoints.h"
#include "net/web_request.h"
#include "text/now_millis.h"

namespace velluno {

namespace {

constexpr int kFirstPage = 1;

struct UnwrappedAnswer {
    Text json;
    std::optional<FetchFailure> failure;
};

// A homepage answer whose address named no uid is a question the service
// could not answer, whatever it said; that is the failure to tell, unless the
// exchange itself failed.
std::optional<FetchFailure> told_failure(std::optional<FetchFailure> failure,
                                         std::string_view uid) {
    const bool exchange_failed = failure && std::holds_alternative<ExchangeFailure>(*failure);
    if (!failure || exchange_failed || !uid.empty()) {
        return failure;
    }
    AnswerFailure no_uid;
    no_uid.kind = AnswerFailureKind::no_uid;
    return FetchFailure{no_uid};
}

// The service answers all three requests in UTF-8, and each is decoded the
// way its reader needs. The homepage answer is read as JSON (the song list),
// so the whole body is recoded and cut out of its callback_0(...) envelope,
// and a body that is not UTF-8 counts as no answer. The song-detail answer
// (song_loading.cpp) and the poll's (play_count_fetch.cpp) are read by markers
// and patterns, which need no JSON: they keep their envelope.
UnwrappedAnswer request_page(const ServiceHosts& hosts, int page, std::string_view address,
                             const std::stop_token& cancel) {
    const Text uid = uid_from_address(address);
    const ExchangeOutcome<Bytes> outcome =
        web_request_outcome(homepage_page_url(hosts, page, uid, now_millis_text()), {}, cancel);
    Text json = unwrap_homepage_answer(outcome.answer);
    std::optional<FetchFailure> failure = told_failure(
        fetch_failure_of(outcome, [&json] { return check_homepage_answer(json); }), uid);
    // The card's markers would still find values in an answer that failed its
    // check; a failed answer is shown as none, never in part.
    if (failure) {
        json.clear();
    }
    return UnwrappedAnswer{std::move(json), std::move(failure)};
}

} // namespace

HomepageFetch fetch_homepage(const ServiceHosts& hosts, std::string_view address,
                             std::stop_token cancel) {
    UnwrappedAnswer unwrapped = request_page(hosts, kFirstPage, address, cancel);
    HomepageFetch fetched;
    fetched.page = read_song_page(unwrapped.json, hosts);
    fetched.failure = std::move(unwrapped.failure);
    fetched.answer = std::move(unwrapped.json);
    return fetched;
}

AvatarFetch fetch_avatar(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    AvatarFetch fetched{decode_picture(outcome.answer), std::nullopt};
    if (outcome.failure) {
        fetched.failure = FetchFailure{*outcome.failure};
    }
    return fetched;
}

PageFetch fetch_later_page(const ServiceHosts& hosts, int page, std::string_view address,
                           std::stop_token cancel) {
    UnwrappedAnswer unwrapped = request_page(hosts, page, address, cancel);
    return PageFetch{read_song_page(unwrapped.json, hosts), std::move(unwrapped.failure)};
}

} // namespace velluno
