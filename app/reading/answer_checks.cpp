#include "app/reading/answer_checks.h"

#include "text/charset.h"
#include "text/json_object_members.h"

#include <algorithm>
#include <array>

namespace velluno {

namespace {

constexpr std::string_view kCodeMember = "code";
constexpr std::string_view kMessageMember = "msg";
constexpr std::string_view kSuccessCode = "0";
constexpr std::string_view kCallOpen = "(";
constexpr std::string_view kCallClose = ")";
constexpr std::string_view kStatementEnd = ";";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kJsonOpeners = "{[\"";
constexpr std::array kCheckedMembers{kCodeMember, kMessageMember};

AnswerFailure problem_of(AnswerFailureKind fault) {
    AnswerFailure problem;
    problem.kind = fault;
    return problem;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Whether the text before a call's "(" holds a character that starts JSON
// text, so that it is no call's name. In local text a double-byte
// character's second byte may be one of them and count as well.
bool opens_json_local(std::string_view name) {
    return name.find_first_of(kJsonOpeners) != std::string_view::npos;
}

bool opens_json_utf8(std::string_view name) {
    if (opens_json_local(name)) {
        return true;
    }
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && opens_json_local(utf8_to_local(name));
}

// The argument of a call "name(...)" with an optional ";" after it; the text
// itself when it is no such call. The delimiters are ASCII, so they stand at
// the same characters in the local and the UTF-8 form of one text.
template <typename OpensJson>
std::string_view call_argument(std::string_view answer, OpensJson opens_json) {
    std::string_view text = trimmed(answer);
    if (text.ends_with(kStatementEnd)) {
        text = trimmed(text.substr(0, text.size() - kStatementEnd.size()));
    }
    const std::size_t open = text.find(kCallOpen);
    if (open == std::string_view::npos || open == 0 || !text.ends_with(kCallClose) ||
        opens_json(text.substr(0, open))) {
        return text;
    }
    return text.substr(open + kCallOpen.size(),
                       text.size() - open - kCallOpen.size() - kCallClose.size());
}

// A JSON object (UTF-8) whose "code", when it has one, is 0. The members read
// as a parsed document's get_property reads them.
std::optional<AnswerFailure> check_json_object(std::string_view json) {
    const auto members = json_object_members(json, kCheckedMembers);
    if (!members) {
        return problem_of(AnswerFailureKind::not_expected);
    }
    const std::optional<std::string>& code = (*members)[0];
    if (!code || *code == kSuccessCode) {
        return std::nullopt;
    }
    AnswerFailure refusal = problem_of(AnswerFailureKind::refused);
    refusal.code = utf8_to_local(*code);
    refusal.message = utf8_to_local((*members)[1].value_or(std::string()));
    return refusal;
}

} // namespace

std::optional<AnswerFailure> check_homepage_answer(std::string_view unwrapped) {
    if (unwrapped.empty()) {
        return problem_of(AnswerFailureKind::not_expected);
    }
    return check_json_object(local_to_utf8(unwrapped));
}

std::optional<AnswerFailure> check_song_answer(std::string_view answer) {
    return check_json_object(local_to_utf8(call_argument(answer, opens_json_local)));
}

std::optional<AnswerFailure> check_song_answer_utf8(std::string_view answer) {
    return check_json_object(call_argument(answer, opens_json_utf8));
}

} // namespace velluno
