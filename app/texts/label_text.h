#pragma once

#include <QString>

namespace velluno {

// Answers decide how long a label's text is; a label laying out hundreds of
// thousands of characters stalls the window. Longer texts are cut to this
// many UTF-16 units, the last of them an ellipsis.
inline constexpr qsizetype kMaxLabelLength = 4096;

// `text` as a label shows it: unchanged up to kMaxLabelLength, else cut with
// "…" at the end, never between the two halves of a surrogate pair.
QString label_text(const QString& text);

} // namespace velluno
