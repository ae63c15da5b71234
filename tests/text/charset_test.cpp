/*
 * Google Test cases for the charset functions: recoding between named charsets, UTF-8 to and from
 * the local GB18030 text, wide text in 16-bit units, convert_charset's defaults and offset, and
 * counting characters in local text. Most tests are tables of named cases run in a loop, one trace
 * per case, and one test runs the conversions on several threads at once.
 */
#include "text/charset.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velluno {
namespace {

// U+FFFD, the replacement character, in GB18030.
const std::string kLocalReplacement = "\x84\x31\xA4\x37";

// Turns literal bytes into Bytes so they compare directly with the library's results.
Bytes bytes(std::string_view text) {
    return bytes_from_text(text);
}

// An empty expected value stands for a refused conversion, since every failing row expects empty
// bytes.
struct RecodeCase {
    std::string name;
    std::string input;
    std::string from;
    std::string to;
    std::string expected;
};

TEST(RecodeBytes, ConvertsUtf8ToGb18030AndRefusesBadInput) {
    const std::vector<RecodeCase> cases{
        {"two characters", "\xE4\xBD\xA0\xE5\xA5\xBD", "UTF-8", "GB18030", "\xC4\xE3\xBA\xC3"},
        // A character outside GBK keeps its four-byte GB18030 form.
        {"outside GBK", "\xF0\x9F\x98\x80", "UTF-8", "GB18030", "\x94\x39\xFC\x36"},
        {"lower-case names", "\xE4\xBD\xA0", "utf-8", "gb18030", "\xC4\xE3"},
        // A cut sequence and an invalid byte give nothing, not the part before them.
        {"cut sequence", "ab\xE4\xBD", "UTF-8", "GB18030", ""},
        {"invalid byte", std::string("ab\xFF") + "cd", "UTF-8", "GB18030", ""},
        {"empty input", "", "UTF-8", "GB18030", ""},
        {"unknown charset", "abc", "NO-SUCH-CHARSET", "GB18030", ""},
        // A character the target cannot hold is an error too.
        {"unrepresentable", "\xE4\xBD\xA0", "UTF-8", "ISO-8859-1", ""},
    };
    for (const RecodeCase& c : cases) {
        // Names the row in any failure message so a failing case can be told apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recode_bytes(bytes(c.input), c.from, c.to), bytes(c.expected));
    }
}

TEST(RecodeBytes, GrowsTheOutputForLongInput) {
    std::string input;
    // 5000 pairs of a three-byte UTF-8 sequence and z, 20000 input bytes; each pair becomes three
    // bytes, so 15000 must come out.
    for (int i = 0; i < 5000; ++i) {
        input += "\xE4\xBD\xA0z";
    }
    const Bytes result = recode_bytes(bytes(input), "UTF-8", "GB18030");
    ASSERT_EQ(result.size(), 5000u * 3);
    // The last three bytes show that the end of the input came through after the output buffer
    // grew.
    EXPECT_EQ(Bytes(result.end() - 3, result.end()), bytes("\xC4\xE3z"));
}

struct TextCase {
    std::string name;
    std::string input;
    std::string expected;
};

TEST(Utf8ToLocal, ConvertsThroughWideText) {
    const std::vector<TextCase> cases{
        {"two characters", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xC4\xE3\xBA\xC3"},
        {"ASCII", "abc", "abc"},
        {"empty", "", ""},
        {"outside GBK", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
        // Invalid UTF-8 becomes U+FFFD.
        {"invalid byte", std::string("a\xFF") + "b", "a" + kLocalReplacement + "b"},
        {"cut sequence", "a\xE4\xBD", "a" + kLocalReplacement},
        // The text ends at a zero byte.
        {"zero byte", std::string("ab\0cd", 5), "ab"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_local(c.input), c.expected);
    }
}

// The private-use characters U+E78D and U+E864, which GB18030 cannot encode.
const std::string kUnencodable = "\xEE\x9E\x8D\xEE\xA1\xA4";

// utf8_to_local converts straight to GB18030; the route through wide text
// spells out what it must give, bad and unencodable input included.
TEST(Utf8ToLocal, GivesWhatTheRouteThroughWideTextGives) {
    // Hand-picked bad and unencodable inputs first, then random ones.
    std::vector<std::string> inputs{kUnencodable,   "a" + kUnencodable + "\xE4\xBD",
                                    "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                    "\xC0\xAF",     "\xE4\xBDz\xF0\x9F\x98"};
    // Random bytes weighted towards UTF-8 lead and continuation bytes.
    std::mt19937 random(11);
    const std::string alphabet = "a\x80\xBF\xC2\xDF\xE0\xE4\xED\xEE\xEF\xF0\xF4\xF5\xFF\x9E\xA0";
    // Two thousand inputs of 0 to 11 bytes each, the empty input included, from the generator with
    // its fixed seed, so every run sees the same inputs.
    for (int i = 0; i < 2000; ++i) {
        std::string input;
        for (int length = static_cast<int>(random() % 12); length > 0; --length) {
            input += alphabet[random() % alphabet.size()];
        }
        inputs.push_back(input);
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(::testing::PrintToString(input));
        // The route through wide text serves as the reference for each input.
        EXPECT_EQ(utf8_to_local(input), wide_to_text(text_to_wide(input), kCodePageGbk));
    }
    // Each of the two unencodable characters becomes one replacement of its own.
    EXPECT_EQ(utf8_to_local(kUnencodable), kLocalReplacement + kLocalReplacement);
}

// Each thread keeps converters of its own; many threads converting at once,
// in every direction and with bad input between good, get exact results.
TEST(Conversions, GiveTheSameResultsOnManyThreadsAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // The latch holds every thread until all eight have arrived, so the conversions really
    // overlap.
    std::latch start(kThreads);
    // One counter per thread, each written only by its own thread and read only after every join.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // Captures by reference except the index t, of which each thread needs its own copy.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                // One round checks every conversion direction, with cut and bad input between
                // good, and counts as one failure if any check differs.
                const bool ok =
                    utf8_to_local("\xE4\xBD\xA0\xE5\xA5\xBD") == "\xC4\xE3\xBA\xC3" &&
                    utf8_to_local("a\xE4\xBD") == "a" + kLocalReplacement &&
                    local_to_utf8("\xC4\xE3"
                                  "a\xC4") == "\xE4\xBD\xA0"
                                              "a\xEF\xBF\xBD" &&
                    recode_bytes(bytes("\xF0\x9F\x98\x80"), "UTF-8", "GB18030") ==
                        bytes("\x94\x39\xFC\x36") &&
                    recode_bytes(bytes("ab\xE4\xBD"), "UTF-8", "GB18030").empty() &&
                    convert_charset(bytes("\xEF\xBB\xBF\xE5\xA5\xBD"), "", "", (round % 2) * 2) ==
                        bytes(round % 2 == 0 ? "\xBA\xC3" : "") &&
                    wide_to_text(text_to_wide("\xC4\xE3", kCodePageGbk), kCodePageUtf8) ==
                        "\xE4\xBD\xA0" &&
                    local_offset_of_character("a\xC4\xE3"
                                              "b",
                                              2) == 3;
                failures[static_cast<std::size_t>(t)] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Comparing the whole vector shows which thread failed and in how many rounds.
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

// A converter left in the middle of a cut sequence must not carry it into the
// next conversion on the same thread.
TEST(Conversions, StartEachConversionAfresh) {
    // The order matters: a cut sequence first, then input opening with a continuation byte; if the
    // converter kept the cut state, that byte could complete it.
    EXPECT_TRUE(recode_bytes(bytes("ab\xE4\xBD"), "UTF-8", "GB18030").empty());
    // On its own the continuation byte is invalid, so nothing comes out.
    EXPECT_EQ(recode_bytes(bytes("\xA0z"), "UTF-8", "GB18030"), Bytes());
    // A plain byte after the refusals converts normally.
    EXPECT_EQ(recode_bytes(bytes("z"), "UTF-8", "GB18030"), bytes("z"));
    EXPECT_EQ(utf8_to_local("a\xE4\xBD"), "a" + kLocalReplacement);
    // utf8_to_local replaces the stray byte rather than joining it to the earlier cut sequence.
    EXPECT_EQ(utf8_to_local("\xA0z"), kLocalReplacement + "z");
}

// wide holds 16-bit units as bytes, low byte first, as the ASCII row shows with a zero byte after
// A.
struct WideCase {
    std::string name;
    std::string text;
    int code_page;
    std::string wide;
};

TEST(WideText, RoundTripsAndEndsWithOneZeroUnit) {
    // Each converted text ends with exactly two zero bytes, and the code page 1252, which these
    // functions do not take, gives empty bytes.
    const std::vector<WideCase> to_wide{
        {"UTF-8", "A\xE4\xBD\xA0", kCodePageUtf8, std::string("A\0\x60\x4F\0\0", 6)},
        {"empty", "", kCodePageUtf8, std::string("\0\0", 2)},
        {"GBK", "\xC4\xE3", kCodePageGbk, std::string("\x60\x4F\0\0", 4)},
        {"unknown code page", "abc", 1252, ""},
    };
    for (const WideCase& c : to_wide) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_to_wide(c.text, c.code_page), bytes(c.wide));
    }
    // From wide text the zero unit ends the text, so the trailing zz is ignored, and text without
    // a zero unit still converts whole.
    const std::vector<WideCase> from_wide{
        // The text ends at the first zero unit.
        {"system", "\xC4\xE3", kCodePageSystem, std::string("\x60\x4F\0\0zz", 6)},
        {"UTF-8 without a zero unit", "\xE4\xBD\xA0", kCodePageUtf8, std::string("\x60\x4F", 2)},
        {"unknown code page", "", 1252, std::string("a\0", 2)},
        // A lone surrogate cannot be encoded and becomes U+FFFD.
        {"lone surrogate", kLocalReplacement + "a", kCodePageSystem,
         std::string("\x00\xD8\x61\x00", 4)},
    };
    for (const WideCase& c : from_wide) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide_to_text(bytes(c.wide), c.code_page), c.text);
    }
}

TEST(LocalToUtf8, DecodesGb18030) {
    EXPECT_EQ(local_to_utf8("\xC4\xE3\xBA\xC3"), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(local_to_utf8("\x94\x39\xFC\x36"), "\xF0\x9F\x98\x80");
    // A lone lead byte at the end is not lost silently.
    EXPECT_EQ(local_to_utf8("a\xC4"), "a\xEF\xBF\xBD");
}

struct ConvertCase {
    std::string name;
    std::string input;
    std::string from;
    std::string to;
    // Empty means no offset is passed at all, unlike an offset of zero.
    std::optional<int> offset;
    std::string expected;
};

TEST(ConvertCharset, DefaultsToUtf8ToGbkAndHonoursTheOffset) {
    const std::string hello = "\xE4\xBD\xA0\xE5\xA5\xBD";
    // As the rows show, the offset drops that many leading bytes of the result: 2 of the four-byte
    // result leaves its last two, 4 leaves nothing, and a negative one drops none. A leading
    // byte-order mark is removed.
    const std::vector<ConvertCase> cases{
        {"defaults", hello, "", "", {}, "\xC4\xE3\xBA\xC3"},
        {"offset", hello, "", "", 2, "\xBA\xC3"},
        {"offset at the end", hello, "", "", 4, ""},
        {"negative offset", hello, "", "", -3, "\xC4\xE3\xBA\xC3"},
        {"byte-order mark", "\xEF\xBB\xBFok", "", "", {}, "ok"},
        {"byte-order mark, utf8", "\xEF\xBB\xBFok", "utf8", "", {}, "ok"},
        {"GBK to UTF-8", "\xC4\xE3", "gbk", "utf-8", {}, "\xE4\xBD\xA0"},
        {"unknown charset", hello, "NO-SUCH-CHARSET", "", {}, ""},
        {"empty input", "", "", "", {}, ""},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert_charset(bytes(c.input), c.from, c.to, c.offset), bytes(c.expected));
    }
}

struct CharacterOffsetCase {
    std::string name;
    std::string text;
    // characters is how many characters to pass; offset is the byte position after them, clamped
    // to the text's length.
    std::size_t characters;
    std::size_t offset;
};

// Characters are counted as the decoding to UTF-8 reads them.
TEST(LocalOffsetOfCharacter, CountsCharactersAsTheDecodingReadsThem) {
    // For example, a is one byte and the double-byte character two, so two characters end at byte
    // 3; asking for five in ab gives its length 2, and the empty text gives 0.
    const std::vector<CharacterOffsetCase> cases{
        {"ASCII and a double-byte character",
         "a\xC4\xE3"
         "b",
         2, 3},
        {"a four-byte character", "\x94\x39\xFC\x36x", 1, 4},
        {"bad bytes count one each",
         "\x80\xFF"
         "b",
         2, 2},
        {"a lead byte before a bad trail stands alone", "\x81 b", 1, 1},
        {"a sequence cut by the end", "ab\x81\x30", 3, 4},
        {"beyond the end", "ab", 5, 2},
        {"empty", "", 1, 0},
    };
    for (const CharacterOffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(local_offset_of_character(c.text, c.characters), c.offset);
    }
}

} // namespace
} // namespace velluno
