#include "app/reading/song_comments.h"

#include "text/ascii_case.h"
#include "text/charset.h"
#include "text/json_string_unescape.h"
#include "text/local_round_trip.h"
#include "text/regex_object.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace velluno {

namespace {

// Group 1 is what lies between "[em" and "/em]" of a tag: "]e100[" for
// "[em]e100[/em]", so the tag rebuilt around it is the tag as written.
constexpr std::string_view kEmoticonPattern = "em(.*?)/em";
constexpr std::string_view kEmoticonTagStart = "[em";
constexpr std::string_view kEmoticonTagEnd = "/em]";
constexpr std::string_view kCloseMarker = "/em"; // the tag's end without its "]"
constexpr char kBackslash = '\\';
// One comment's four fields stand on four lines of the answer, in this order;
// group 1 is the comment's text, group 2 the commenter's nickname. The text
// ends where its line goes on with is_owner, so an escaped quote inside it
// cannot end it; the nickname ends at the first quote that no backslash
// escapes.
constexpr std::string_view kCommentPattern =
    "content\":\"(.*?)\",\n\"is_owner\":.*?,\n\"uid\":\".*?\",\n"
    "\"nick\":\"((?:[^\"\\\\\\n]|\\\\.)*)\"";
constexpr int kCommentTextGroup = 1;
constexpr int kNicknameGroup = 2;

constexpr RegexOptions kPatternOptions{.case_sensitive = false, .multiline = false, .global = true};

// The emoticon tags to delete, in the form they are compared in: ASCII
// letters in lower case, which in UTF-8 are the only bytes that fold.
class TagSet final {
public:
    void add(std::string_view tag) {
        m_tags.insert(ascii_lower(tag));
        m_lengths.insert(tag.size());
    }
    bool empty() const { return m_tags.empty(); }
    bool contains(std::string_view candidate) const {
        // Most candidates differ in length from every tag and cost nothing to
        // refuse.
        return m_lengths.contains(candidate.size()) && m_tags.contains(ascii_lower(candidate));
    }

private:
    std::unordered_set<std::string> m_tags;
    std::unordered_set<std::size_t> m_lengths;
};

// The first `marker` (ASCII, its first byte no letter) at or after `from`,
// its letters matched in any case. No byte of a UTF-8 sequence of several
// bytes is ASCII, so every place the marker's first byte stands is a
// character's start.
std::size_t find_marker(std::string_view text, std::string_view marker, std::size_t from) {
    for (std::size_t at = text.find(marker.front(), from); at != std::string_view::npos;
         at = text.find(marker.front(), at + 1)) {
        const std::string_view here = text.substr(at, marker.size());
        if (std::equal(here.begin(), here.end(), marker.begin(), marker.end(),
                       [](char have, char want) { return ascii_lower(have) == want; })) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Hands on the text between the tags, in order, for every occurrence of the
// tags deleted in one left-to-right scan, letters matched in any case. A tag
// runs from "[em" to the first "/em" after it and a "]" (the pattern's group
// never holds "/em"), so each place where "[em" stands has one candidate to
// look up. Deleting tag after tag instead would read the whole answer once
// per distinct tag, and an answer may hold thousands of them.
template <typename Keep>
void keep_all_but_tags(std::string_view text, const TagSet& tags, Keep keep) {
    std::size_t kept_from = 0;
    std::size_t search_from = 0;
    std::size_t close = std::string_view::npos;
    while (true) {
        const std::size_t open = find_marker(text, kEmoticonTagStart, search_from);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t after_open = open + kEmoticonTagStart.size();
        if (close == std::string_view::npos || close < after_open) {
            close = find_marker(text, kCloseMarker, after_open);
            if (close == std::string_view::npos) {
                break;
            }
        }
        const std::size_t after_tag = close + kEmoticonTagEnd.size();
        const std::string_view candidate = text.substr(open, after_tag - open);
        if (candidate.ends_with(kEmoticonTagEnd.back()) && tags.contains(candidate)) {
            keep(text.substr(kept_from, open - kept_from));
            kept_from = after_tag;
            search_from = after_tag;
        } else {
            search_from = open + 1;
        }
    }
    keep(text.substr(kept_from));
}

// Every match is found in the text as it came in: a match that started inside
// a word ("them") rebuilds a tag the text does not hold, which stays.
TagSet emoticon_tags(std::string_view text) {
    Utf8Matches emoticons;
    emoticons.run(kEmoticonPattern, text, kPatternOptions);
    TagSet tags;
    std::unordered_set<std::string_view> seen;
    for (int match = 1; match <= emoticons.match_count(); ++match) {
        const std::string_view inside = emoticons.group(match, 1);
        if (seen.insert(inside).second) {
            tags.add(std::string(kEmoticonTagStart).append(inside).append(kEmoticonTagEnd));
        }
    }
    return tags;
}

// Gathers the pieces of text left between the tags without their escaped
// line breaks, as if the pieces had been joined first: only a backslash that
// begins an escape can begin an escaped line break (the letter n after an
// escaped backslash is text), and a backslash that ends one piece begins an
// escape that the next piece ends. No byte of a UTF-8 sequence of several
// bytes is a backslash, so the text between backslashes is copied whole.
class LineBreakDropper final {
public:
    explicit LineBreakDropper(std::size_t room) { m_text.reserve(room); }

    void append(std::string_view piece) {
        std::size_t kept_from = 0;
        std::size_t search_from = 0;
        if (m_backslash_pending) {
            if (piece.empty()) {
                return;
            }
            m_backslash_pending = false;
            if (is_line_break_letter(piece.front())) {
                kept_from = 1;
            } else {
                m_text += kBackslash;
            }
            search_from = 1;
        }
        for (std::size_t at = piece.find(kBackslash, search_from); at != std::string_view::npos;
             at = piece.find(kBackslash, at + 2)) {
            if (at + 1 == piece.size()) {
                m_text.append(piece.substr(kept_from, at - kept_from));
                m_backslash_pending = true;
                return;
            }
            if (is_line_break_letter(piece[at + 1])) {
                m_text.append(piece.substr(kept_from, at - kept_from));
                kept_from = at + 2;
            }
        }
        m_text.append(piece.substr(kept_from));
    }

    // A backslash that ends the text begins no escape and stays.
    std::string take() {
        if (m_backslash_pending) {
            m_text += kBackslash;
            m_backslash_pending = false;
        }
        return std::move(m_text);
    }

private:
    static bool is_line_break_letter(char c) { return c == 'n' || c == 'N'; }

    std::string m_text;
    bool m_backslash_pending = false;
};

bool is_control(char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
}

// A comment field as the row shows it, from its raw UTF-8 form as the pattern
// matched it: escapes resolved, control characters as spaces, so it stays on
// its line. No byte of a UTF-8 sequence of several bytes is a control
// character or a backslash, so a field without either shows as it is.
QString shown_field(std::string_view raw_utf8) {
    const auto as_shown = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    };
    if (std::none_of(raw_utf8.begin(), raw_utf8.end(),
                     [](char byte) { return byte == kBackslash || is_control(byte); })) {
        return as_shown(raw_utf8);
    }
    std::string text = json_string_unescaped_utf8(raw_utf8);
    std::replace_if(text.begin(), text.end(), is_control, ' ');
    return as_shown(text);
}

} // namespace

// One pass builds the cleaned text, so a large answer is held twice at most.
std::string clean_song_text_utf8(std::string_view text) {
    const TagSet tags = emoticon_tags(text);
    LineBreakDropper cleaned(text.size());
    if (tags.empty()) {
        cleaned.append(text);
    } else {
        keep_all_but_tags(text, tags,
                          [&cleaned](std::string_view piece) { cleaned.append(piece); });
    }
    return cleaned.take();
}

// ASCII text, and so what is left of it, is the same in both forms.
Text clean_song_text(const Text& text) {
    if (is_ascii(text)) {
        return clean_song_text_utf8(text);
    }
    return utf8_to_local(clean_song_text_utf8(local_to_utf8(text)));
}

std::vector<CommentRow> read_comments_utf8(std::string_view song_json) {
    Utf8Matches comments;
    comments.run(kCommentPattern, song_json, kPatternOptions);
    std::vector<CommentRow> rows;
    rows.reserve(static_cast<std::size_t>(comments.match_count()));
    for (int match = 1; match <= comments.match_count(); ++match) {
        rows.push_back(CommentRow{shown_field(comments.group(match, kNicknameGroup)),
                                  shown_field(comments.group(match, kCommentTextGroup))});
    }
    return rows;
}

// The pattern reads the subject up to its first zero byte, as RegexObject does.
std::vector<CommentRow> read_comments(std::string_view song_json) {
    return read_comments_utf8(local_to_utf8(up_to_first_zero(song_json)));
}

} // namespace velluno
