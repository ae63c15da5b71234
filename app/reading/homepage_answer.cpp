/*
 * Reads typed addresses and homepage answers: a uid from an address, the JSON inside the callback
 * envelope, the avatar address and the profile card. Values are cut between left and right markers
 * instead of parsed. Text values go through shown_json_text, so escapes are resolved and control
 * characters become spaces.
 */
#include "app/reading/homepage_answer.h"

#include "app/reading/display_text.h"
#include "app/reading/profile_card_markers.h"
#include "text/charset.h"
#include "text/json_string_unescape.h"
#include "text/regex_object.h"
#include "text/text_between.h"

#include <algorithm>

namespace velluno {

namespace {

constexpr std::string_view kUidPattern = "uid=(.*)";

constexpr std::string_view kAsciiSpaces = " \t\r\n\v\f";
// U+3000 IDEOGRAPHIC SPACE in the local code page. Its bytes cannot end or
// start another character at either end of the text, so trimming them there
// never cuts a character in two.
constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

constexpr std::string_view kAnswerCharset = "UTF-8";
constexpr std::string_view kLocalCharset = "GB18030";

// The answer ends with the ")" that closes "callback_0(": the appended text
// turns that ")" into a marker that cannot stand inside the JSON by accident.
constexpr std::string_view kEnvelopeTail = "callback;";
constexpr std::string_view kEnvelopeLeft = "callback_0(";
constexpr std::string_view kEnvelopeRight = ")callback";

constexpr std::string_view kAvatarLeft = "head_img_url\":\"";
constexpr std::string_view kAvatarRight = "\"";

constexpr std::string_view kCardLineBreak = "\r\n\r\n";

// Text values are cut with json_string_between, so they end at their closing quote. Other kinds
// are taken raw between their markers.
Text card_value(std::string_view profile_json, const CardLine& line) {
    if (line.kind == CardValue::text) {
        return shown_json_text(json_string_between(profile_json, line.left, line.right));
    }
    return text_between(profile_json, line.left, line.right);
}

std::string_view trimmed(std::string_view text) {
    // The loop runs until a pass removes nothing. A run such as a tab, a full-width space and a
    // blank is trimmed whole, in any order.
    for (bool trimming = true; trimming;) {
        trimming = false;
        if (!text.empty() && kAsciiSpaces.find(text.front()) != std::string_view::npos) {
            text.remove_prefix(1);
            trimming = true;
        }
        if (!text.empty() && kAsciiSpaces.find(text.back()) != std::string_view::npos) {
            text.remove_suffix(1);
            trimming = true;
        }
        if (text.starts_with(kFullWidthSpace)) {
            text.remove_prefix(kFullWidthSpace.size());
            trimming = true;
        }
        if (text.ends_with(kFullWidthSpace)) {
            text.remove_suffix(kFullWidthSpace.size());
            trimming = true;
        }
    }
    return text;
}

bool is_bare_uid(std::string_view text) {
    const auto is_letter_or_digit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    // Only ASCII letters and digits count, so an address holding "=" or any double-byte character
    // goes on to the pattern.
    return !text.empty() && std::all_of(text.begin(), text.end(), is_letter_or_digit);
}

} // namespace

Text uid_from_address(std::string_view address) {
    const std::string_view typed = trimmed(address);
    // A bare uid comes back as typed, without running the pattern.
    if (is_bare_uid(typed)) {
        return Text(typed);
    }
    RegexObject regex;
    regex.run(kUidPattern, typed);
    return regex.submatch_text(1, 1);
}

Text unwrap_homepage_answer(const Bytes& body) {
    const Text answer = text_from_bytes(recode_bytes(body, kAnswerCharset, kLocalCharset));
    // For the body callback_0({"a":1}), the appended tail gives callback_0({"a":1})callback; and
    // the text between the markers is {"a":1}.
    return text_between(answer + Text(kEnvelopeTail), kEnvelopeLeft, kEnvelopeRight);
}

Text avatar_url(std::string_view answer) {
    return text_between(answer, kAvatarLeft, kAvatarRight);
}

Text profile_card_text(std::string_view profile_json) {
    Text card;
    for (const CardLine& line : kCardLines) {
        // The break goes in only before a later line.
        if (!card.empty()) {
            card += kCardLineBreak;
        }
        // Labels are held as UTF-8 and converted so they match the local-text values they precede.
        card += utf8_to_local(line.label) + card_value(profile_json, line);
    }
    return card;
}

Text singer_nickname(std::string_view profile_json) {
    // Uses the same card_value as the card, so the nickname reads exactly as on the nickname line
    // of the card.
    return card_value(profile_json, kNicknameLine);
}

} // namespace velluno
