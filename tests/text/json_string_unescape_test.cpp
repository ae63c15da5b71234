/*
 * Tests, through named case tables, four routines over JSON string text in local encoding: finding
 * where a string's content ends after its opening quote, taking the value between two markers,
 * resolving backslash escapes into local or UTF-8 text, and dropping escaped line breaks. Each
 * routine gets one table instantiated with case_name, so every case name becomes part of a test
 * name. Several cases put a character whose second byte is 0x5C before a quote or a letter. They
 * check that scanning steps over double-byte characters instead of reading that byte as a
 * backslash.
 */
#include "text/charset.h"
#include "text/json_string_unescape.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velluno {
namespace {

// A GBK character whose second byte reads as a backslash.
const Text kBackslashTrail = "\x81\x5C";

// Test names may hold only letters, digits and underscores.
template <typename Case> std::string case_name(const testing::TestParamInfo<Case>& info) {
    // gtest refuses a suite whose case names repeat or hold other characters, so each name must be
    // unique within its table.
    return info.param.name;
}

// text starts just after an opening quote; content is the expected text before the closing quote,
// or nullopt when no unescaped quote closes it.
struct ContentCase {
    std::string name;
    Text text; // what follows the opening quote
    std::optional<Text> content;
};

class JsonStringContent : public testing::TestWithParam<ContentCase> {};

TEST_P(JsonStringContent, EndsAtTheFirstQuoteNoBackslashEscapes) {
    const std::optional<std::string_view> content = json_string_content(GetParam().text);
    // A mismatch in presence stops here, so the dereference below never reads an empty optional.
    ASSERT_EQ(content.has_value(), GetParam().content.has_value());
    if (content) {
        EXPECT_EQ(Text(*content), *GetParam().content);
    }
}

// Trace of escaped_backslash_then_escaped_quote: the bytes are a, \, \, \, ", b, ". The first two
// backslashes pair up and the third escapes the quote at index 4, so the content ends before the
// quote at index 6. In only_an_escaped_quote the single quote is escaped, so nothing closes the
// string.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonStringContent,
    testing::Values(ContentCase{"plain", R"(abc","next":"x")", "abc"},
                    ContentCase{"empty", R"(","next")", ""},
                    ContentCase{"escaped_quote", R"(a\"b",)", R"(a\"b)"},
                    ContentCase{"escaped_quote_before_comma", R"(a\",b",)", R"(a\",b)"},
                    ContentCase{"backslash_at_the_end", R"(a\\",)", R"(a\\)"},
                    ContentCase{"escaped_backslash_then_escaped_quote", R"(a\\\"b")", R"(a\\\"b)"},
                    ContentCase{"backslash_as_second_byte", kBackslashTrail + "\",",
                                kBackslashTrail},
                    ContentCase{"no_closing_quote", R"(abc)", std::nullopt},
                    ContentCase{"only_an_escaped_quote", R"(abc\")", std::nullopt},
                    ContentCase{"lone_backslash_at_the_end", R"(abc\)", std::nullopt}),
    case_name<ContentCase>);

// left and right are markers. expected is the whole string value after left, or empty when a
// marker is missing or the value never closes.
struct BetweenCase {
    std::string name;
    Text text;
    Text left;
    Text right;
    Text expected;
};

class JsonStringBetween : public testing::TestWithParam<BetweenCase> {};

TEST_P(JsonStringBetween, TakesTheWholeValueAfterTheLeftMarker) {
    EXPECT_EQ(json_string_between(GetParam().text, GetParam().left, GetParam().right),
              GetParam().expected);
}

// In right_marker_further_on the right marker comes only after another key, yet the value is still
// Nick: the result is the string value itself, not the text up to right. Where right occurs only
// before left, the result is empty. The markers_in_another_letter_case case shows that markers
// match in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonStringBetween,
    testing::Values(
        BetweenCase{"quote_marker_after_an_escaped_quote", R"({"levelname":"St\"ar","x":1})",
                    R"(levelname":")", R"(")", R"(St\"ar)"},
        BetweenCase{"escaped_quote_and_comma", R"({"song_name":"a\",b","x":1})", R"("song_name":")",
                    R"(",)", R"(a\",b)"},
        BetweenCase{"right_marker_only_before_the_value",
                    R"({"x":"y","sCityId":"1","nickname":"Nick"})", R"(","nickname":")",
                    R"(","sCityId":")", ""},
        BetweenCase{"right_marker_further_on",
                    R"({"a":"","nickname":"Nick","x":"y","sCityId":"1"})", R"(","nickname":")",
                    R"(","sCityId":")", "Nick"},
        BetweenCase{"markers_in_another_letter_case", R"({"SONG_NAME":"Hi",})", R"("song_name":")",
                    R"(",)", "Hi"},
        BetweenCase{"right_marker_missing", R"({"song_name":"Hi"})", R"("song_name":")", R"(",)",
                    ""},
        BetweenCase{"left_marker_missing", R"({"title":"Hi",})", R"("song_name":")", R"(",)", ""},
        BetweenCase{"value_never_closes", R"({"song_name":"Hi\",)", R"("song_name":")", R"(",)",
                    ""}),
    case_name<BetweenCase>);

// Both fields are written in UTF-8 and converted to local text by the test. This keeps the table
// readable while the routine works on local bytes.
struct UnescapeCase {
    std::string name;
    Text content;
    Text expected; // UTF-8
};

class JsonStringUnescaped : public testing::TestWithParam<UnescapeCase> {};

TEST_P(JsonStringUnescaped, ResolvesEscapesIntoLocalText) {
    EXPECT_EQ(json_string_unescaped(utf8_to_local(GetParam().content)),
              utf8_to_local(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonStringUnescaped,
    testing::Values(UnescapeCase{"no_escapes", "翻唱晴天", "翻唱晴天"},
                    UnescapeCase{"escaped_quotes", R"(翻唱 \"晴天\")", R"(翻唱 "晴天")"},
                    UnescapeCase{"backslash_at_the_end", R"(C:\\)", R"(C:\)"},
                    UnescapeCase{"slashes", R"(http:\/\/h\/a)", "http://h/a"},
                    UnescapeCase{"one_letter_escapes", R"(a\tb\rc\nd\be\ff)", "a\tb\rc\nd\be\ff"},
                    UnescapeCase{"escaped_backslash_before_n", R"(\\n)", R"(\n)"},
                    UnescapeCase{"unicode_in_gbk", R"(\u6674\u5929)", "晴天"},
                    UnescapeCase{"unicode_ascii_and_capital_hex", R"(\u0041\u00E9)", "Aé"},
                    UnescapeCase{"surrogate_pair", R"(\ud83d\udc1f!)", "\U0001F41F!"},
                    UnescapeCase{"lone_high_surrogate", R"(\ud83dx)", "\uFFFDx"},
                    UnescapeCase{"lone_low_surrogate", R"(\udc1f)", "\uFFFD"},
                    UnescapeCase{"high_surrogate_before_another_high", R"(\ud83d\ud83d\udc1f)",
                                 "\uFFFD\U0001F41F"},
                    UnescapeCase{"zero_character", R"(a\u0000b)", "a\uFFFDb"},
                    UnescapeCase{"short_unicode_escape", R"(\u12)", R"(\u12)"},
                    UnescapeCase{"unicode_escape_with_bad_digit", R"(\u12G4)", R"(\u12G4)"},
                    UnescapeCase{"unknown_escape_stays", R"(\x\q)", R"(\x\q)"},
                    UnescapeCase{"lone_backslash_at_the_end", R"(abc\)", R"(abc\)"},
                    UnescapeCase{"empty", "", ""}),
    case_name<UnescapeCase>);

// The UTF-8 form reads as the local form converted to UTF-8, over the same table.
TEST_P(JsonStringUnescaped, ReadsTheSameInUtf8) {
    // The first check ties the UTF-8 form to the table. The second ties it to the local result
    // converted to UTF-8, for the same cases.
    EXPECT_EQ(json_string_unescaped_utf8(GetParam().content), GetParam().expected);
    EXPECT_EQ(json_string_unescaped_utf8(GetParam().content),
              local_to_utf8(json_string_unescaped(utf8_to_local(GetParam().content))));
}

// Every character of the basic plane escaped, and every two-byte local
// character after a backslash, read the same in both forms.
TEST(JsonStringUnescaped, ReadsEveryCharacterTheSameInUtf8) {
    std::string escaped;
    for (char32_t character = 1; character < 0x10000; ++character) {
        constexpr std::size_t kEscapeLength = 7; // \uXXXX and its zero
        char escape[kEscapeLength] = {};
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(character));
        escaped += escape;
    }
    Text after_backslash;
    // There are 126 lead values (0x81 to 0xFE) and 191 trail values (0x40 to 0xFE), giving 24066
    // byte pairs, each after a backslash. The trail 0x5C, which reads as a backslash, is among
    // them.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            after_backslash += '\\';
            after_backslash += static_cast<char>(lead);
            after_backslash += static_cast<char>(trail);
        }
    }
    // The local string is converted to UTF-8 so that both strings enter through
    // json_string_unescaped_utf8. The local path converts them back.
    for (const std::string& content : {escaped, local_to_utf8(after_backslash)}) {
        EXPECT_EQ(json_string_unescaped_utf8(content),
                  local_to_utf8(json_string_unescaped(utf8_to_local(content))));
    }
}

// Likewise, the 0x5C of the second character is not taken with the n after it as an escaped line
// feed.
TEST(JsonStringUnescaped, StepsOverDoubleByteCharacters) {
    // The second byte of the first character is no escape of the quote after it.
    EXPECT_EQ(json_string_unescaped(kBackslashTrail + "\\\"" + kBackslashTrail + "n"),
              kBackslashTrail + "\"" + kBackslashTrail + "n");
}

struct LineBreakCase {
    std::string name;
    Text text;
    Text expected;
};

class WithoutEscapedLineBreaks : public testing::TestWithParam<LineBreakCase> {};

TEST_P(WithoutEscapedLineBreaks, DropsOnlyEscapesOfLineBreaks) {
    EXPECT_EQ(without_escaped_line_breaks(GetParam().text), GetParam().expected);
}

// An escaped backslash consumes both its bytes. So in a\\\nb only the final \n escape is dropped,
// leaving a\\b, and \\n stays as it is. A capital N counts as a line break, while real line feed
// bytes and every other escape are untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, WithoutEscapedLineBreaks,
    testing::Values(LineBreakCase{"line_breaks", R"(a\nb\n)", "ab"},
                    LineBreakCase{"capital_n", R"(a\Nb)", "ab"},
                    LineBreakCase{"escaped_backslash_then_n", R"("a\\n",)", R"("a\\n",)"},
                    LineBreakCase{"escaped_backslash_then_line_break", R"(a\\\nb)", R"(a\\b)"},
                    LineBreakCase{"other_escapes_stay", R"(a\"b\t)", R"(a\"b\t)"},
                    LineBreakCase{"backslash_as_second_byte", kBackslashTrail + "n",
                                  kBackslashTrail + "n"},
                    LineBreakCase{"backslash_at_the_end", R"(a\)", R"(a\)"},
                    LineBreakCase{"real_line_feed_stays", "a\nb", "a\nb"}),
    case_name<LineBreakCase>);

} // namespace
} // namespace velluno
