#include "app/comment_list.h"

#include "text/gbk_scan.h"
#include "text/json_string_unescape.h"
#include "text/regex_object.h"

#include <QTableWidget>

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

constexpr auto kNoCommentHint = "可能还没人评论哦！";

constexpr RegexOptions kPatternOptions{.case_sensitive = false, .multiline = false, .global = true};

constexpr int kCommenterColumn = 0;
constexpr int kCommentColumn = 1;

void append_row(QTableWidget& list, const QString& commenter, const QString& comment) {
    const int row = list.rowCount();
    list.insertRow(row);
    list.setItem(row, kCommenterColumn, new QTableWidgetItem(commenter));
    list.setItem(row, kCommentColumn, new QTableWidgetItem(comment));
}

// The emoticon tags to delete, in the form they are compared in.
class TagSet final {
public:
    void add(std::string_view tag) {
        m_tags.insert(ascii_folded(tag));
        m_lengths.insert(tag.size());
    }
    bool empty() const { return m_tags.empty(); }
    bool contains(std::string_view candidate) const {
        // Most candidates differ in length from every tag and cost nothing to refuse.
        return m_lengths.contains(candidate.size()) && m_tags.contains(ascii_folded(candidate));
    }

private:
    std::unordered_set<Text> m_tags;
    std::unordered_set<std::size_t> m_lengths;
};

// Deletes every occurrence of the tags in one left-to-right scan, letters
// matched in any case. A tag runs from "[em" to the first "/em" after it and a
// "]" (the pattern's group never holds "/em"), so each place where "[em" stands
// has one candidate to look up. Deleting tag after tag instead would read the
// whole answer once per distinct tag, and an answer may hold thousands of them.
Text delete_tags(std::string_view text, const TagSet& tags) {
    Text result;
    std::ptrdiff_t kept_from = 1; // positions are 1-based, as find_text gives them
    std::ptrdiff_t search_from = 1;
    std::ptrdiff_t close = 0;
    while (true) {
        const std::ptrdiff_t open =
            find_text(text, kEmoticonTagStart, ScanRule{.start = search_from});
        if (open < 0) {
            break;
        }
        const std::ptrdiff_t after_open = open + std::ssize(kEmoticonTagStart);
        if (close < after_open) {
            close = find_text(text, kCloseMarker, ScanRule{.start = after_open});
            if (close < 0) {
                break;
            }
        }
        const std::ptrdiff_t after_tag = close + std::ssize(kEmoticonTagEnd);
        const std::string_view candidate = text.substr(static_cast<std::size_t>(open - 1),
                                                       static_cast<std::size_t>(after_tag - open));
        if (candidate.ends_with(kEmoticonTagEnd.back()) && tags.contains(candidate)) {
            result.append(text.substr(static_cast<std::size_t>(kept_from - 1),
                                      static_cast<std::size_t>(open - kept_from)));
            kept_from = after_tag;
            search_from = after_tag;
        } else {
            search_from = open + 1;
        }
    }
    result.append(text.substr(static_cast<std::size_t>(kept_from - 1)));
    return result;
}

// Every match is found in the text as it came in: a match that started inside
// a word ("them") rebuilds a tag the text does not hold, which stays. An
// answer names few distinct tags many times, so each is converted once.
TagSet emoticon_tags(std::string_view text) {
    RegexObject emoticons;
    emoticons.run(kEmoticonPattern, text, kPatternOptions);
    TagSet tags;
    std::unordered_set<std::string_view> seen;
    for (int match = 1; match <= emoticons.match_count(); ++match) {
        if (seen.insert(emoticons.submatch_utf8(match, 1)).second) {
            tags.add(Text(kEmoticonTagStart) + emoticons.submatch_text(match, 1) +
                     Text(kEmoticonTagEnd));
        }
    }
    return tags;
}

// A comment field as the row shows it, from its raw UTF-8 form as the pattern
// matched it: escapes resolved, control characters as spaces, so it stays on
// its line. No byte of a UTF-8 sequence of several bytes is a control
// character.
QString shown_field(std::string_view raw_utf8) {
    std::string text = json_string_unescaped_utf8(raw_utf8);
    std::replace_if(
        text.begin(), text.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }, ' ');
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Each step lets the text before it go, so a large answer is held twice at most.
Text clean_song_text(Text text) {
    const TagSet tags = emoticon_tags(text);
    if (!tags.empty()) {
        text = delete_tags(text, tags);
    }
    // Only a backslash that begins an escape can begin an escaped line break:
    // the letter n after an escaped backslash is text.
    return without_escaped_line_breaks(text);
}

std::vector<CommentRow> read_comments(std::string_view song_json) {
    RegexObject comments;
    comments.run(kCommentPattern, song_json, kPatternOptions);
    std::vector<CommentRow> rows;
    rows.reserve(static_cast<std::size_t>(comments.match_count()));
    for (int match = 1; match <= comments.match_count(); ++match) {
        rows.push_back(CommentRow{shown_field(comments.submatch_utf8(match, kNicknameGroup)),
                                  shown_field(comments.submatch_utf8(match, kCommentTextGroup))});
    }
    return rows;
}

// One insertion for all rows, and no repainting until they are in: row by
// row, the list would lay itself out again after each one.
void show_comments(QTableWidget& list, const std::vector<CommentRow>& comments) {
    if (comments.empty()) {
        append_row(list, {}, QString::fromUtf8(kNoCommentHint));
        return;
    }
    const bool updates_were_enabled = list.updatesEnabled();
    list.setUpdatesEnabled(false);
    int row = list.rowCount();
    list.setRowCount(row + static_cast<int>(comments.size()));
    for (const CommentRow& comment : comments) {
        list.setItem(row, kCommenterColumn, new QTableWidgetItem(comment.commenter));
        list.setItem(row, kCommentColumn, new QTableWidgetItem(comment.comment));
        ++row;
    }
    list.setUpdatesEnabled(updates_were_enabled);
}

void fill_comment_list(QTableWidget& list, std::string_view song_json) {
    show_comments(list, read_comments(song_json));
}

} // namespace velluno
