#include "text/gbk_scan.h"

#include "text/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velluno {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// Local text arrives as char, which is signed here: the byte's value decides.
bool is_lead_byte(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
}

std::size_t start_index(std::ptrdiff_t start) {
    return start < 1 ? 0 : static_cast<std::size_t>(start - 1);
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// How many leading bytes of `needle` match `text` from `index`. The second
// byte of a double-byte character may look like an ASCII letter; it still
// compares exactly, so 'A' never folds onto the inside of a character.
std::size_t matching_prefix(std::string_view text, std::size_t index, std::string_view needle,
                            bool case_sensitive) {
    bool trail = false;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        const char want = needle[i];
        const char have = text[index + i];
        const bool folds = !case_sensitive && !trail;
        if (want != have && !(folds && ascii_lower(want) == ascii_lower(have))) {
            return i;
        }
        trail = !trail && is_lead_byte(want);
    }
    return needle.size();
}

// Finds one needle in local text where the scan of the text, one character at
// a time from the search's start, would find it. Candidates come fast from
// memchr on the needle's first byte; each is checked against the character
// boundaries, which one forward walk over the text establishes. Should the
// candidates cost too many comparisons (a long needle that almost matches
// everywhere), the search runs again in one linear pass instead, so no search
// takes longer than a constant times the text and the needle.
class NeedleSearch final {
public:
    NeedleSearch(std::string_view needle, bool case_sensitive)
        : m_needle(needle), m_case_sensitive(case_sensitive) {}

    // The 0-based index of the first match at or after `from`, where `from`
    // counts as the start of a character.
    std::size_t find(std::string_view text, std::size_t from) {
        if (m_needle.empty() || from >= text.size() || m_needle.size() > text.size() - from) {
            return kNotFound;
        }
        bool too_costly = false;
        const std::size_t found = find_by_candidates(text, from, too_costly);
        return too_costly ? find_in_one_pass(text, from) : found;
    }

private:
    // Comparisons allowed per byte scanned, beyond a fixed allowance.
    static constexpr std::size_t kComparisonsPerByte = 4;
    static constexpr std::size_t kComparisonAllowance = 256;

    std::size_t find_by_candidates(std::string_view text, std::size_t from, bool& too_costly) {
        const std::size_t last = text.size() - m_needle.size();
        const char first = m_needle.front();
        const bool either_case = !m_case_sensitive && is_ascii_letter(first);
        const char lower = ascii_lower(first);
        const char upper = ascii_upper(first);
        // The next place of each letter case at or after the scan, kept until passed.
        std::size_t next_lower = 0;
        std::size_t next_upper = 0;
        bool lower_known = false;
        bool upper_known = false;
        std::size_t boundary = from;
        std::size_t comparisons = 0;
        const std::size_t allowance = kComparisonAllowance + kComparisonsPerByte * m_needle.size();
        for (std::size_t at = from; at <= last;) {
            std::size_t candidate = 0;
            if (!either_case) {
                candidate = next_of(text, first, at, last);
            } else {
                if (!lower_known || next_lower < at) {
                    next_lower = next_of(text, lower, at, last);
                    lower_known = true;
                }
                if (!upper_known || next_upper < at) {
                    next_upper = next_of(text, upper, at, last);
                    upper_known = true;
                }
                candidate = std::min(next_lower, next_upper);
            }
            if (candidate == kNotFound) {
                return kNotFound;
            }
            if (starts_character(text, candidate, boundary)) {
                const std::size_t matched =
                    matching_prefix(text, candidate, m_needle, m_case_sensitive);
                if (matched == m_needle.size()) {
                    return candidate;
                }
                comparisons += matched + 1;
                if (comparisons > allowance + kComparisonsPerByte * (candidate - from)) {
                    too_costly = true;
                    return kNotFound;
                }
            }
            at = candidate + 1;
        }
        return kNotFound;
    }

    // The index of `byte` in text[at, last], or kNotFound.
    static std::size_t next_of(std::string_view text, char byte, std::size_t at, std::size_t last) {
        const void* hit = std::memchr(text.data() + at, byte, last + 1 - at);
        return hit == nullptr
                   ? kNotFound
                   : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }

    // Whether `index` starts a character, given `boundary` (at most `index`)
    // that does. Walks back over the bytes of 0x80 and above before `index`,
    // at most to `boundary`: the walk stops where a character surely ends, and
    // those bytes pair up from there. `boundary` then moves on to `index` or
    // just past it, so the walks of one search never overlap.
    static bool starts_character(std::string_view text, std::size_t index, std::size_t& boundary) {
        std::size_t walk = index;
        while (walk > boundary && is_lead_byte(text[walk - 1])) {
            --walk;
        }
        const bool starts = (index - walk) % 2 == 0;
        boundary = starts ? index : index + 1;
        return starts;
    }

    // Knuth-Morris-Pratt over the text with its ASCII letters folded where the
    // character scan folds them, tracking character starts on the way.
    std::size_t find_in_one_pass(std::string_view text, std::size_t from) {
        const Text folded = m_case_sensitive ? Text(m_needle) : ascii_folded(m_needle);
        const std::size_t size = folded.size();
        std::vector<std::size_t> fallback(size, 0);
        for (std::size_t i = 1, k = 0; i < size; ++i) {
            while (k > 0 && folded[i] != folded[k]) {
                k = fallback[k - 1];
            }
            if (folded[i] == folded[k]) {
                ++k;
            }
            fallback[i] = k;
        }
        // Whether each of the last `size` bytes started a character.
        std::vector<char> starts(size, 0);
        bool trail = false;
        std::size_t matched = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            const char byte = text[i];
            const bool folds = !m_case_sensitive && !trail;
            const char compared = folds ? ascii_lower(byte) : byte;
            starts[i % size] = trail ? 0 : 1;
            trail = !trail && is_lead_byte(byte);
            while (matched > 0 && folded[matched] != compared) {
                matched = fallback[matched - 1];
            }
            if (folded[matched] == compared) {
                ++matched;
            }
            if (matched == size) {
                const std::size_t begin = i + 1 - size;
                if (starts[begin % size] != 0) {
                    return begin;
                }
                matched = fallback[matched - 1];
            }
        }
        return kNotFound;
    }

    std::string_view m_needle;
    bool m_case_sensitive;
};

} // namespace

std::size_t char_length(std::string_view text, std::size_t index) {
    return is_lead_byte(text[index]) && index + 1 < text.size() ? 2 : 1;
}

std::ptrdiff_t find_text(std::string_view text, std::string_view needle, const ScanRule& rule) {
    const std::size_t found =
        NeedleSearch(needle, rule.case_sensitive).find(text, start_index(rule.start));
    return found == kNotFound ? -1 : static_cast<std::ptrdiff_t>(found) + 1;
}

Text replace_text(std::string_view text, std::string_view search, std::string_view replacement,
                  const ScanRule& rule, std::optional<std::size_t> limit) {
    std::size_t index = start_index(rule.start);
    if (index >= text.size()) {
        return Text(text);
    }
    NeedleSearch searcher(search, rule.case_sensitive);
    Text result;
    // Room for the text as it is: a replacement no longer than what it
    // replaces then never makes the result grow again, copying it each time.
    result.reserve(text.size());
    result.append(text.substr(0, index));
    for (std::size_t made = 0; !limit || made < *limit; ++made) {
        const std::size_t found = searcher.find(text, index);
        if (found == kNotFound) {
            break;
        }
        result.append(text.substr(index, found - index)).append(replacement);
        index = found + search.size();
    }
    result.append(text.substr(index));
    return result;
}

Text ascii_folded(std::string_view text) {
    Text folded(text);
    for (std::size_t i = 0; i < folded.size(); i += char_length(folded, i)) {
        folded[i] = ascii_lower(folded[i]);
    }
    return folded;
}

Text expand_quote_marker(std::string_view text) {
    if (text.find(kQuoteMarker.front()) == std::string_view::npos) {
        return Text(text);
    }
    return replace_text(text, kQuoteMarker, kDoubleQuote,
                        ScanRule{.start = 1, .case_sensitive = true});
}

} // namespace velluno
