#pragma once

#include "text/text_types.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace velluno {

// The most capture groups a pattern may have. Every match costs work for each
// group of its pattern, and an empty match far more (the search after it,
// anchored where it ended, runs without JIT): a few thousand empty groups over
// a short subject would take seconds. A pattern with more groups does not run,
// just as one that does not compile.
inline constexpr std::size_t kRegexMostGroups = 32;

// The most spans (a match, and each of its capture groups) that one run
// stores: a pattern of many groups over a long subject could otherwise take
// gigabytes. A run stops collecting before the match that would pass it and
// keeps what it found; replace stops replacing there and keeps the rest.
inline constexpr std::size_t kRegexMostSpans = 1'000'000;

struct RegexOptions {
    bool case_sensitive = false;
    bool multiline = true;            // "^" and "$" also match at line feeds
    bool global = true;               // all matches, not just the first
    bool expand_quote_marker = false; // "#引号" in the pattern stands for a double quote
};

// A regular expression run over local text, matched by character: the dot
// matches any character but a line feed. Matches and groups are numbered from
// 1; whatever does not exist reads as empty text or 0. Pattern, subject and
// replacement end at their first zero byte, as every Text does. Copies share
// the compiled pattern and the matches and own their subject.
class RegexObject final {
public:
    RegexObject();
    ~RegexObject();
    RegexObject(const RegexObject& other);
    RegexObject& operator=(const RegexObject& other);
    RegexObject(RegexObject&& other) noexcept;
    RegexObject& operator=(RegexObject&& other) noexcept;

    // False when the pattern does not compile or has more than
    // kRegexMostGroups capture groups; the object then holds no matches. A
    // search that exceeds the backtracking limits ends the matches found so
    // far.
    bool run(std::string_view pattern, std::string_view subject, const RegexOptions& options = {});

    // The pattern as the last run set it, also when it did not compile.
    Text pattern_text() const;
    // The subject with the matches replaced ($1, ${1}, ${name} and $$ as in
    // PCRE2; a group that does not exist or took no part reads as empty).
    // Empty text without a compiled pattern or for a malformed replacement;
    // the subject unchanged when a search exceeds the limits. Past the bound
    // on spans the rest of the subject stays as it is.
    Text replace(std::string_view replacement) const;
    int match_count() const;
    // `position`, when given, receives the 0-based byte offset of the text in
    // the subject, or -1 when there is no such match or the group took no part.
    Text match_text(int index, int* position = nullptr) const;
    Text submatch_text(int index, int group, int* position = nullptr) const;
    // The same group in UTF-8, the form the search read it in, for a caller
    // that wants UTF-8 and would otherwise convert it twice: empty where
    // submatch_text is empty. Valid until the next run or this object goes.
    std::string_view submatch_utf8(int index, int group) const;
    int submatch_count() const;

private:
    struct Engine;
    struct Matches;
    Text piece(int index, int group, int* position) const;

    std::shared_ptr<const Engine> m_engine;
    std::shared_ptr<const Matches> m_matches;
    Text m_subject;
};

// The matches of a pattern over UTF-8 text that the caller keeps, found just
// as RegexObject::run finds them over the same text's local form, for a
// caller that reads the groups in UTF-8: the subject is neither converted nor
// copied. The pattern is local text, as RegexObject takes it.
class Utf8Matches final {
public:
    Utf8Matches();
    ~Utf8Matches();
    Utf8Matches(const Utf8Matches&) = delete;
    Utf8Matches& operator=(const Utf8Matches&) = delete;

    // False when the pattern does not compile or has more than
    // kRegexMostGroups capture groups; there are no matches then.
    bool run(std::string_view pattern, std::string_view subject, const RegexOptions& options = {});
    int match_count() const;
    // Group `group` (from 1) of match `index`, as RegexObject::submatch_utf8
    // gives it. Valid while the subject is.
    std::string_view group(int index, int group) const;

private:
    struct Found;
    std::string_view m_subject;
    std::unique_ptr<const Found> m_found;
};

} // namespace velluno
