#include "app/reading/play_count_fetch.h"

#include "net/service_endpoints.h"
#include "net/web_request_decoded.h"
#include "text/text_between.h"

namespace velluno {

namespace {

constexpr std::string_view kPlayCountStart = "\"play_num\":";
constexpr std::string_view kPlayCountEnd = ",";

// An answer that holds no play count is not the answer the poll asked for.
std::optional<AnswerFailure> check_count_answer(std::string_view answer, const Text& count) {
    std::optional<AnswerFailure> problem = check_song_answer(answer);
    if (!problem && count.empty()) {
        problem = AnswerFailure{};
    }
    return problem;
}

} // namespace

// The poll needs one number of the detail answer: web_request_decoded
// converts the body when the answer says it is UTF-8, and one pair of markers
// finds the count (see homepage_query.cpp for the other two readings).
PlayCountFetch fetch_play_count(const ServiceHosts& hosts, std::string_view shareid,
                                std::stop_token cancel) {
    const ExchangeOutcome<Text> outcome =
        web_request_decoded_outcome(song_detail_url(hosts, shareid), {}, std::move(cancel));
    PlayCountFetch fetched;
    fetched.count = text_between(outcome.answer, kPlayCountStart, kPlayCountEnd);
    fetched.failure = fetch_failure_of(
        outcome, [&] { return check_count_answer(outcome.answer, fetched.count); });
    return fetched;
}

} // namespace velluno
