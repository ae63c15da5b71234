#pragma once

#include "text/text_types.h"

#include <QString>

#include <string_view>

namespace velluno {

// The one way a Text reaches the screen: read as GB18030, so characters
// outside GBK (kept in their four-byte form) survive.
QString display_text(const Text& text);

// The raw content of a JSON string value cut out of an answer, as the windows
// show it: escapes resolved, and control characters as spaces, so a value
// stays on its line.
Text shown_json_text(std::string_view raw);

// What the user typed, as local text.
Text text_from_display(const QString& text);

} // namespace velluno
