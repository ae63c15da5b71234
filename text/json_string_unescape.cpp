#include "text/json_string_unescape.h"

#include "text/charset.h"
#include "text/gbk_scan.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace velluno {

namespace {

constexpr char kBackslash = '\\';
constexpr char kQuote = '"';
constexpr char kUnicodeEscape = 'u';
constexpr std::size_t kHexDigits = 4;
constexpr std::size_t kUnicodeEscapeLength = 2 + kHexDigits; // \uXXXX
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
// Each surrogate of a pair carries 10 bits of the character.
constexpr int kSurrogateBits = 10;

// The character a one-letter escape stands for; nothing for other letters.
std::optional<char> one_letter_escape(char letter) {
    switch (letter) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '/':
        return '/';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return std::nullopt;
    }
}

// Needs exactly four digits, in either case: "00e9" gives 0xE9, while "00g9" or three digits give
// nothing.
std::optional<char32_t> hex_value(std::string_view digits) {
    if (digits.size() != kHexDigits) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const char digit : digits) {
        value <<= 4;
        if (digit >= '0' && digit <= '9') {
            value |= static_cast<char32_t>(digit - '0');
        } else if (digit >= 'a' && digit <= 'f') {
            value |= static_cast<char32_t>(digit - 'a' + 10);
        } else if (digit >= 'A' && digit <= 'F') {
            value |= static_cast<char32_t>(digit - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

// The code unit of the \uXXXX escape at `at`, when one stands there.
std::optional<char32_t> unicode_unit(std::string_view text, std::size_t at) {
    if (at + kUnicodeEscapeLength > text.size() || text[at] != kBackslash ||
        text[at + 1] != kUnicodeEscape) {
        return std::nullopt;
    }
    return hex_value(text.substr(at + 2, kHexDigits));
}

bool is_high_surrogate(char32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kSurrogateLast;
}

struct DecodedUnicode {
    char32_t character;
    std::size_t length; // bytes of escape text read
};

// The character of the \u escape (or surrogate pair of escapes) at `at`.
std::optional<DecodedUnicode> unicode_escape(std::string_view text, std::size_t at) {
    const std::optional<char32_t> unit = unicode_unit(text, at);
    if (!unit) {
        return std::nullopt;
    }
    if (is_high_surrogate(*unit)) {
        const std::optional<char32_t> low = unicode_unit(text, at + kUnicodeEscapeLength);
        if (low && is_low_surrogate(*low)) {
            const char32_t character = kFirstSupplementary +
                                       ((*unit - kHighSurrogateFirst) << kSurrogateBits) +
                                       (*low - kLowSurrogateFirst);
            return DecodedUnicode{character, 2 * kUnicodeEscapeLength};
        }
    }
    // A zero would end the text; a lone surrogate is no character at all.
    const bool unusable = *unit == 0 || is_high_surrogate(*unit) || is_low_surrogate(*unit);
    return DecodedUnicode{unusable ? kReplacement : *unit, kUnicodeEscapeLength};
}

// The largest value reaching here is 0x10FFFF, from a surrogate pair, so four bytes always
// suffice. For example, 0xE9 gives 0xC3 0xA9.
void append_utf8(std::string& utf8, char32_t character) {
    const auto byte = [](char32_t bits) {
        return static_cast<char>(bits);
    };
    if (character < 0x80) {
        utf8 += byte(character);
    } else if (character < 0x800) {
        utf8 += byte(0xC0 | (character >> 6));
        utf8 += byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        utf8 += byte(0xE0 | (character >> 12));
        utf8 += byte(0x80 | ((character >> 6) & 0x3F));
        utf8 += byte(0x80 | (character & 0x3F));
    } else {
        utf8 += byte(0xF0 | (character >> 18));
        utf8 += byte(0x80 | ((character >> 12) & 0x3F));
        utf8 += byte(0x80 | ((character >> 6) & 0x3F));
        utf8 += byte(0x80 | (character & 0x3F));
    }
}

// Builds the decoded text; a run of \u escapes goes to the local code page in one piece.
class DecodedText final {
public:
    // Flushing first keeps escaped characters ahead of the local text that follows them.
    void append_local(std::string_view local) {
        flush();
        m_text += local;
    }
    void append_character(char32_t character) { append_utf8(m_pending_utf8, character); }
    Text take() {
        flush();
        return std::move(m_text);
    }

private:
    void flush() {
        if (!m_pending_utf8.empty()) {
            // A whole run of escapes is converted at once rather than character by character.
            m_text += utf8_to_local(m_pending_utf8);
            m_pending_utf8.clear();
        }
    }

    Text m_text;
    std::string m_pending_utf8;
};

// The same in UTF-8. Escaped characters take the round trip through the local
// code page that they take in the local form, so both forms read the same.
class DecodedUtf8Text final {
public:
    void append_text(std::string_view utf8) {
        flush();
        m_text += utf8;
    }
    void append_character(char32_t character) { append_utf8(m_pending, character); }
    std::string take() {
        flush();
        return std::move(m_text);
    }

private:
    void flush() {
        if (!m_pending.empty()) {
            // A character with no local form comes back as utf8_to_local renders it, so this form
            // matches the local one.
            m_text += local_to_utf8(utf8_to_local(m_pending));
            m_pending.clear();
        }
    }

    std::string m_text;
    std::string m_pending;
};

} // namespace

// An escape is stepped over together with the character after it, so \" never ends the content. A
// backslash in the last byte steps one byte, and the loop then ends without a quote.
std::optional<std::string_view> json_string_content(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == kQuote) {
            return text.substr(0, at);
        }
        if (text[at] == kBackslash && at + 1 < text.size()) {
            at += 1 + char_length(text, at + 1);
        } else {
            at += char_length(text, at);
        }
    }
    return std::nullopt;
}

Text json_string_between(std::string_view text, std::string_view left, std::string_view right) {
    const std::ptrdiff_t left_at = find_text(text, left, ScanRule{});
    if (left_at < 0) {
        return {};
    }
    // The arithmetic reads find_text's result as one past the 0-based index, so value_at is the
    // first byte after the marker. For example, a result of 5 and a marker of 8 bytes give 12.
    const std::size_t value_at = static_cast<std::size_t>(left_at - 1) + left.size();
    const std::optional<std::string_view> content = json_string_content(text.substr(value_at));
    if (!content) {
        return {};
    }
    // The quote sits at value_at + content size. One more makes it the start position in the same
    // count, so the search for right begins at the closing quote.
    const auto closing_quote = static_cast<std::ptrdiff_t>(value_at + content->size() + 1);
    if (find_text(text, right, ScanRule{.start = closing_quote}) < 0) {
        return {};
    }
    return Text(*content);
}

Text json_string_unescaped(std::string_view content) {
    DecodedText decoded;
    std::size_t at = 0;
    while (at < content.size()) {
        // A backslash in the last byte is no escape and is copied as written.
        if (content[at] != kBackslash || at + 1 == content.size()) {
            const std::size_t length = char_length(content, at);
            decoded.append_local(content.substr(at, length));
            at += length;
        } else if (const std::optional<char> letter = one_letter_escape(content[at + 1])) {
            // One-letter escapes are ASCII, the same bytes in the local code page.
            decoded.append_local(std::string_view(&*letter, 1));
            at += 2;
        } else if (const std::optional<DecodedUnicode> unicode = unicode_escape(content, at)) {
            decoded.append_character(unicode->character);
            at += unicode->length;
        } else {
            // Only the backslash is kept here. The next character is handled on the next step, so
            // "\x" stays "\x".
            decoded.append_local(content.substr(at, 1));
            ++at;
        }
    }
    return decoded.take();
}

// No byte of a UTF-8 sequence of several bytes is a backslash, so the text
// between backslashes is copied whole.
std::string json_string_unescaped_utf8(std::string_view content) {
    DecodedUtf8Text decoded;
    std::size_t at = 0;
    while (at < content.size()) {
        // npos is clamped to the size, so the text after the last backslash is copied as one
        // piece.
        const std::size_t backslash = std::min(content.find(kBackslash, at), content.size());
        if (backslash > at) {
            decoded.append_text(content.substr(at, backslash - at));
            at = backslash;
        } else if (at + 1 == content.size()) {
            decoded.append_text(content.substr(at));
            ++at;
        } else if (const std::optional<char> letter = one_letter_escape(content[at + 1])) {
            decoded.append_text(std::string_view(&*letter, 1));
            at += 2;
        } else if (const std::optional<DecodedUnicode> unicode = unicode_escape(content, at)) {
            decoded.append_character(unicode->character);
            at += unicode->length;
        } else {
            decoded.append_text(content.substr(at, 1));
            ++at;
        }
    }
    return decoded.take();
}

// Copies the text between the escaped line breaks whole; only a backslash
// needs a closer look, and a double-byte character is stepped over at once.
Text without_escaped_line_breaks(std::string_view text) {
    Text result;
    result.reserve(text.size());
    std::size_t kept_from = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Stepping over a double-byte character whole keeps a second byte that equals a backslash
        // from being read as one.
        if (byte >= 0x80) {
            at += char_length(text, at);
            continue;
        }
        if (text[at] != kBackslash || at + 1 == text.size()) {
            ++at;
            continue;
        }
        // Every escape, not only \n, is skipped together with its letter. So in a\\nb the escaped
        // backslash swallows the second backslash, and the n is kept.
        const std::size_t escape_end = at + 1 + char_length(text, at + 1);
        const char letter = text[at + 1];
        if (letter == 'n' || letter == 'N') {
            result.append(text.substr(kept_from, at - kept_from));
            kept_from = escape_end;
        }
        at = escape_end;
    }
    // Text after the last removed escape, or the whole text when none was removed.
    result.append(text.substr(kept_from));
    return result;
}

} // namespace velluno
