/*
 * Tests text_between on tables of cases, then checks find_text against a direct character scan on
 * random texts. The first table covers case folding of markers, missing, empty or misplaced
 * markers, lone lead bytes and long markers that nearly match. The second table covers the start
 * position and the case rule. Both find_text and find_by_scanning give 1-based positions and -1
 * for no match, so the random test passes `from + 1` as the ScanRule start.
 */
#include "text/charset.h"
#include "text/gbk_scan.h"
#include "text/text_between.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace velluno {
namespace {

// One table row; `name` goes to SCOPED_TRACE so a failure names its case.
struct BetweenCase {
    std::string name;
    Text text;
    Text left;
    Text right;
    Text expected;
};

// '丄' is the GBK pair 81 41: its second byte reads as an ASCII 'A'.
const Text kShang = "\x81\x41";

// A missing or empty marker gives an empty result. The kShang rows show that a marker never starts
// on the second byte of a double-byte character and never folds onto it. In "\x81\x41Ax]" the 'A'
// at index 1 is skipped, so the match is at index 2 and the result is "x".
TEST(TextBetween, CutsTheShortestPieceBetweenTheMarkers) {
    const std::vector<BetweenCase> cases = {
        {"jsonp envelope", R"(callback_0({"a":1})callback;)", "callback_0(", ")callback",
         R"({"a":1})"},
        {"first right marker after the left one", R"("song_name":"Song","singer":"x",)",
         R"("song_name":")", R"(",)", "Song"},
        {"markers in another letter case", R"({"song_name":"Hi"})", R"("SONG_NAME":")", R"(")",
         "Hi"},
        {"quote marker in both markers", R"({"nick":"x"})", utf8_to_local("#引号nick#引号:#引号"),
         utf8_to_local("#引号"), "x"},
        {"local text between the markers", utf8_to_local("[名字]"), "[", "]",
         utf8_to_local("名字")},
        {"markers next to each other", "a[]b", "[", "]", ""},
        {"right marker only before the left one", "b]x[a", "[", "]", ""},
        {"left marker missing", "abc]", "[", "]", ""},
        {"right marker missing", "[abc", "[", "]", ""},
        {"left marker at the very end", "abc[", "[", "]", ""},
        {"empty text", "", "[", "]", ""},
        {"markers longer than the text", "ab", "abc", "abcd", ""},
        {"empty left marker", "abc]", "", "]", ""},
        {"empty right marker", "[abc", "[", "", ""},
        {"no match on the second byte of a character", kShang + "Ax]", "A", "]", "x"},
        {"second byte does not fold as a letter", "\x81\x61x]", kShang, "]", ""},
        {"lone lead byte at the end", "[a]\x81", "[", "]", "a"},
        {"lone lead byte as the last thing after the left marker", "[\x81", "[", "]", ""},
        // A long marker that almost matches at every byte before it does.
        {"long left marker", Text(600, 'a') + "bX]", Text(300, 'A') + "b", "]", "X"},
        {"long marker found only on a character start", "\x81" + Text(401, 'a') + "]",
         Text(399, 'a'), "]", "a"},
        {"long marker never found", Text(700, 'a'), Text(300, 'a') + "b", "]", ""},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_between(c.text, c.left, c.right), c.expected);
    }
}

// "KEY=1;key=2;" holds "KEY=" at position 1 and "key=" at 7. A case-sensitive search skips to 7.
// Starts below 1 count as 1, and a start of 8 or more finds neither marker.
TEST(TextBetween, StartsAtTheGivenPositionWithTheGivenCaseRule) {
    struct Case {
        std::string name;
        int start;
        bool case_sensitive;
        Text expected;
    };
    const Text text = "KEY=1;key=2;";
    const std::vector<Case> cases = {
        {"from the first byte, any case", 1, false, "1"},
        {"exact case", 1, true, "2"},
        {"from a later position", 2, false, "2"},
        {"from the second marker", 7, false, "2"},
        {"a start of 0 counts as 1", 0, false, "1"},
        {"a negative start counts as 1", -5, false, "1"},
        {"start past the last marker", 8, false, ""},
        {"start just past the end", 13, false, ""},
        {"huge start", INT_MAX, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_between(text, "key=", ";", c.start, c.case_sensitive), c.expected);
    }
}

// The scan one character at a time that the search must agree with: a match
// starts where a character starts, and letters fold outside the second byte
// of a double-byte character.
std::ptrdiff_t find_by_scanning(std::string_view text, std::string_view needle, std::size_t from,
                                bool case_sensitive) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    const auto is_lead = [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    };
    const auto width_at = [&](std::size_t i) -> std::size_t {
        return is_lead(text[i]) && i + 1 < text.size() ? 2 : 1;
    };
    // Each step moves by a whole character, so matches begin only on character starts; a lead byte
    // in the last position counts as one byte. An empty needle never matches, giving -1.
    for (std::size_t i = from; i < text.size() && !needle.empty(); i += width_at(i)) {
        // A needle longer than the rest of the text fails here before any byte past the end is
        // read.
        bool matches = needle.size() <= text.size() - i;
        bool trail = false;
        for (std::size_t k = 0; matches && k < needle.size(); ++k) {
            // Trail state follows the needle's bytes. Wherever they match, the text's lead bytes
            // are the same, because folding changes only ASCII letters.
            const bool folds = !case_sensitive && !trail;
            matches = needle[k] == text[i + k] || (folds && lower(needle[k]) == lower(text[i + k]));
            trail = !trail && is_lead(needle[k]);
        }
        if (matches) {
            // Made 1-based so it can be compared with find_text directly.
            return static_cast<std::ptrdiff_t>(i) + 1;
        }
    }
    return -1;
}

// Random texts over a few letters and double-byte lead bytes, with needles
// short (found through candidates) and long (found in one linear pass).
TEST(FindText, AgreesWithTheCharacterScan) {
    // A fixed seed makes each run see the same 3000 cases.
    std::mt19937 random(14);
    const std::string alphabet = "aAb\x81\xC4";
    const auto random_text = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        // In every third round the needle is 200 to 299 'a's plus two random bytes. When case is
        // ignored, it nearly matches the long runs of 'A' and 'a' below at most positions.
        const bool long_needle = round % 3 == 0;
        std::string needle = long_needle ? std::string(200 + random() % 100, 'a') + random_text(2)
                                         : random_text(1 + random() % 4);
        std::string text = random_text(random() % 40);
        if (long_needle) {
            // An optional leading 0x81 makes the first 'A' a trail byte, which shifts every
            // character start after it.
            text = std::string(random() % 2, '\x81') + std::string(260 + random() % 100, 'A') +
                   random_text(4) + std::string(random() % 300, 'a') + random_text(4);
        }
        // `from` is 0 to 2, so the start given to find_text is 1 to 3.
        const std::size_t from = random() % 3;
        const bool case_sensitive = random() % 2 == 0;
        SCOPED_TRACE(::testing::PrintToString(needle) + " in " + ::testing::PrintToString(text));
        EXPECT_EQ(find_text(text, needle,
                            ScanRule{.start = static_cast<std::ptrdiff_t>(from) + 1,
                                     .case_sensitive = case_sensitive}),
                  find_by_scanning(text, needle, from, case_sensitive));
    }
}

} // namespace
} // namespace velluno
