#include "text/charset.h"
#include "text/local_round_trip.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velluno {
namespace {

std::string utf8_of(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        text += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return text;
}

std::string read_back(std::string_view utf8) {
    return local_to_utf8(utf8_to_local(utf8));
}

// Every character outside the private-use block reads back unchanged, and is
// said to; text said to read back unchanged does.
TEST(LocalRoundTrip, EveryCharacterOutsideThePrivateUseBlockReadsBack) {
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        const std::string text = utf8_of(c);
        const bool private_use = c >= 0xE000 && c <= 0xEFFF;
        ASSERT_EQ(reads_back_unchanged(text), !private_use)
            << std::hex << "U+" << static_cast<std::uint32_t>(c);
        if (!private_use) {
            ASSERT_EQ(read_back(text), text) << std::hex << "U+" << static_cast<std::uint32_t>(c);
        }
    }
}

// Text with anything else is read back by converting it.
TEST(LocalRoundTrip, MalformedTextIsNotTakenAsItCame) {
    const std::vector<std::string> malformed = {
        "\x80",             // a continuation byte alone
        "\xC0\xAF",         // an overlong form
        "\xC3",             // cut by the end
        "abcdefgh\xE4\xBD", // cut after a run of ASCII
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xFF",             // never in UTF-8
        "\xEE\x9E\x8D",     // U+E78D, which has no local form
        "plain ascii text, then \xF5",
    };
    for (const std::string& text : malformed) {
        EXPECT_FALSE(reads_back_unchanged(text)) << text;
    }
    EXPECT_TRUE(reads_back_unchanged(""));
    EXPECT_TRUE(reads_back_unchanged("a longer run of ASCII text \xE5\xA5\xBD and more ASCII"));
}

// A byte of 0x80 or above anywhere, before, inside or after the runs of eight
// bytes checked at once, makes text other than ASCII.
TEST(LocalRoundTrip, AsciiIsTextWithoutHighBytes) {
    const std::string ascii = "seventeen letters";
    EXPECT_TRUE(is_ascii(""));
    EXPECT_TRUE(is_ascii(ascii));
    for (std::size_t at = 0; at < ascii.size(); ++at) {
        std::string text = ascii;
        text[at] = '\x80';
        EXPECT_FALSE(is_ascii(text)) << at;
    }
}

} // namespace
} // namespace velluno
