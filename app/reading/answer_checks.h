#pragma once

#include "net/exchange_failure.h"
#include "text/text_types.h"

#include <optional>
#include <string_view>
#include <variant>

namespace velluno {

// Why an answer that came whole is still of no use to the program.
enum class AnswerFailureKind {
    no_uid,       // the typed address names no singer, so the service was asked for none
    not_expected, // not the service's envelope, or no JSON inside it
    refused,      // the service answered with its own error code
    unreadable,   // reading it failed on the program's side (memory ran out)
};

struct AnswerFailure {
    AnswerFailureKind kind = AnswerFailureKind::not_expected;
    // The service's own "code" and "msg" for a refusal, as local text; either
    // may be empty.
    Text code;
    Text message;
};

// What went wrong in a flow: the exchange itself, or the answer it brought.
using FetchFailure = std::variant<ExchangeFailure, AnswerFailure>;

// A homepage answer already cut out of its callback_0(...) envelope: empty
// text means the envelope was missing or the body was not UTF-8.
std::optional<AnswerFailure> check_homepage_answer(std::string_view unwrapped);

// A song-detail answer as local text: a JSON object, bare or wrapped in one
// call such as "jsopgetsonginfo(...)".
std::optional<AnswerFailure> check_song_answer(std::string_view answer);

// The same answer in UTF-8, as local_to_utf8 gives the local text: the same
// verdict without converting the answer.
std::optional<AnswerFailure> check_song_answer_utf8(std::string_view answer);

// The failure of an exchange that brought `answer`: its failure when it had
// one, else what `check` finds in the answer.
template <typename Answer, typename Check>
std::optional<FetchFailure> fetch_failure_of(const ExchangeOutcome<Answer>& outcome, Check check) {
    if (outcome.failure) {
        return FetchFailure{*outcome.failure};
    }
    if (std::optional<AnswerFailure> problem = check()) {
        return FetchFailure{*problem};
    }
    return std::nullopt;
}

} // namespace velluno
