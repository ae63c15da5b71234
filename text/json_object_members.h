#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velluno {

// A check that needs a few top-level members of a JSON object, read without
// building the value: for an answer of many megabytes the tree would cost far
// more than the check.
//
// Reads `text` (UTF-8) as parse_json_text reads it, with the same bounds on
// nesting and members, and gives nothing unless it is the text of an object.
// Otherwise one entry per name in `names`: the member's plain text (as
// plain_text gives it: a string's characters, a number as JavaScript prints
// it, "true" or "false", empty text for an array or object), or nothing when
// the member is missing or null. Where a name repeats, its last value counts,
// as it does in a parsed document.
std::optional<std::vector<std::optional<std::string>>>
json_object_members(std::string_view text, std::span<const std::string_view> names);

} // namespace velluno
