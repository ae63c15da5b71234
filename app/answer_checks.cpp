/*
 * Decides whether a service answer reports success. A homepage answer must be a non-empty JSON
 * object. A song answer is first unwrapped from a call such as "name(...);" and then checked the
 * same way. The result is empty when the answer is usable; otherwise it holds a fault, and for a
 * refusal it also holds the answer's own code and message. An object with no "code" member counts
 * as success, as does one whose code reads "0".
 */
#include "app/answer_checks.h"

#include "text/json_document.h"

namespace velluno {

namespace {

constexpr std::string_view kCodeMember = "code";
constexpr std::string_view kMessageMember = "msg";
constexpr std::string_view kSuccessCode = "0";
constexpr std::string_view kCallOpen = "(";
constexpr std::string_view kCallClose = ")";
constexpr std::string_view kStatementEnd = ";";
constexpr std::string_view kBlanks = " \t\r\n";

AnswerProblem problem_of(AnswerFault fault) {
    AnswerProblem problem;
    problem.fault = fault;
    return problem;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot fail here, because position first already holds a non-blank. For "
    // ab " first is 2 and last is 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The argument of a call "name(...)" with an optional ";" after it; the text
// itself when it is no such call.
std::string_view call_argument(std::string_view answer) {
    std::string_view text = trimmed(answer);
    if (text.ends_with(kStatementEnd)) {
        text = trimmed(text.substr(0, text.size() - kStatementEnd.size()));
    }
    // Text is left as it is when it has no "(", starts with "(", does not end in ")", or has a
    // brace, bracket or quote before the parenthesis, which then belongs inside JSON; "cb({...});"
    // gives "{...}".
    const std::size_t open = text.find(kCallOpen);
    if (open == std::string_view::npos || open == 0 || !text.ends_with(kCallClose) ||
        text.substr(0, open).find_first_of("{[\"") != std::string_view::npos) {
        return text;
    }
    // For "cb(x)" open is 2, so the argument starts at 3 and is 5-2-1-1 = 1 character long.
    return text.substr(open + kCallOpen.size(),
                       text.size() - open - kCallOpen.size() - kCallClose.size());
}

// A JSON object whose "code", when it has one, is 0.
std::optional<AnswerProblem> check_json_object(std::string_view json) {
    JsonDocument document;
    if (!document.parse(json) || document.type_of() != kJsonObject) {
        return problem_of(AnswerFault::not_expected);
    }
    if (!document.has_property(kCodeMember)) {
        return std::nullopt;
    }
    // The code is compared as text, so only the exact text "0" counts as success.
    const Text code = document.get_property(kCodeMember);
    if (code == kSuccessCode) {
        return std::nullopt;
    }
    AnswerProblem refusal = problem_of(AnswerFault::refused);
    refusal.code = code;
    refusal.message = document.get_property(kMessageMember);
    return refusal;
}

} // namespace

std::optional<AnswerProblem> check_homepage_answer(std::string_view unwrapped) {
    if (unwrapped.empty()) {
        return problem_of(AnswerFault::not_expected);
    }
    return check_json_object(unwrapped);
}

std::optional<AnswerProblem> check_song_answer(std::string_view answer) {
    return check_json_object(call_argument(answer));
}

} // namespace velluno
