#pragma once

#include "text/text_types.h"

#include <optional>
#include <string_view>

namespace velluno {

// Raw JSON string values cut out of an answer's local text, and how they read
// once their escapes are resolved. Every scan steps over a double-byte
// character whole: a backslash as its second byte escapes nothing.

// The raw content of the JSON string value that `text` begins with (its
// opening quote already passed): everything before the first double quote
// that no backslash escapes. Nothing when no such quote follows.
std::optional<std::string_view> json_string_content(std::string_view text);

// The raw content of the string value that follows the first `left` marker
// (which ends with the value's opening quote), up to its closing quote, when
// `right` stands somewhere from that closing quote on. Empty text when either
// marker or the closing quote is missing. Markers match ignoring ASCII case.
Text json_string_between(std::string_view text, std::string_view left, std::string_view right);

// Raw string content with its escapes resolved: \" \\ \/, the letters
// \b \f \n \r \t, and \uXXXX (a surrogate pair as one character) in the local
// code page. A lone surrogate or \u0000 gives U+FFFD; a backslash before
// anything else, or at the end, stays as written.
Text json_string_unescaped(std::string_view content);

// The same for local text's content in UTF-8 (as a pattern's group hands it
// out), with the result in UTF-8: for `content` made by local_to_utf8 it reads
// as local_to_utf8(json_string_unescaped(utf8_to_local(content))), without
// converting the content twice.
std::string json_string_unescaped_utf8(std::string_view content);

// `text` without its escaped line breaks: a backslash and the letter n (in
// either case) go where the backslash begins an escape, so an escaped
// backslash followed by the letter n stays whole.
Text without_escaped_line_breaks(std::string_view text);

} // namespace velluno
