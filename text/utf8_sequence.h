#pragma once

#include <cstddef>
#include <string_view>

namespace velluno {

// The length of the well-formed UTF-8 sequence that starts `text` (1 for an
// ASCII byte), or 0 when `text` is empty or starts with no such sequence:
// overlong forms, surrogates and code points above U+10FFFF are not
// well-formed.
std::size_t utf8_sequence_length(std::string_view text);

} // namespace velluno
