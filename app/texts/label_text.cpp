/*
 * Shortens label text to kMaxLabelLength UTF-16 units ending in an ellipsis, dropping a high
 * surrogate rather than splitting its pair.
 */
#include "app/texts/label_text.h"

namespace velluno {

namespace {
constexpr char16_t kEllipsis = u'\u2026';
} // namespace

QString label_text(const QString& text) {
    if (text.size() <= kMaxLabelLength) {
        return text;
    }
    qsizetype kept = kMaxLabelLength - 1;
    if (text.at(kept - 1).isHighSurrogate()) {
        --kept;
    }
    return text.first(kept) + QChar(kEllipsis);
}

} // namespace velluno
