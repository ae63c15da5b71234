#pragma once

#include <string_view>

namespace velluno {

// Whether local_to_utf8(utf8_to_local(utf8)) gives `utf8` back unchanged, so
// that a reader of the local form may read the UTF-8 text as it came instead.
// True for well-formed UTF-8 outside the private-use block U+E000 to U+EFFF,
// which holds the few characters that have no local form; false for the rest,
// which may or may not come back.
bool reads_back_unchanged(std::string_view utf8);

// Whether `text` is all ASCII, so that its local and its UTF-8 form are the
// same bytes.
bool is_ascii(std::string_view text);

} // namespace velluno
