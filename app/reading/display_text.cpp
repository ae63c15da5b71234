#include "app/reading/display_text.h"

#include "text/charset.h"
#include "text/json_string_unescape.h"

#include <algorithm>

namespace velluno {

QString display_text(const Text& text) {
    return QString::fromUtf8(local_to_utf8(text));
}

Text shown_json_text(std::string_view raw) {
    Text text = json_string_unescaped(raw);
    // Control characters are single bytes below 0x20 (and 0x7F): no byte of a
    // double-byte character is one.
    std::replace_if(
        text.begin(), text.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }, ' ');
    return text;
}

Text text_from_display(const QString& text) {
    return utf8_to_local(text.toUtf8().toStdString());
}

} // namespace velluno
