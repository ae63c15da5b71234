#include "text/local_round_trip.h"

#include <cstdint>
#include <cstring>

namespace velluno {

namespace {

// The lead byte of the characters U+E000 to U+EFFF.
constexpr unsigned char kPrivateUseLead = 0xEE;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed sequence at `at` that reads back unchanged,
// or 0.
std::size_t sequence_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[at + i]);
    };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    if (in_range(lead, 0xC2, 0xDF)) {
        return left >= 2 && in_range(byte(1), 0x80, 0xBF) ? 2 : 0;
    }
    if (in_range(lead, 0xE0, 0xEF) && lead != kPrivateUseLead) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && in_range(byte(1), low, high) && in_range(byte(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (in_range(lead, 0xF0, 0xF4)) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && in_range(byte(1), low, high) && in_range(byte(2), 0x80, 0xBF) &&
                       in_range(byte(3), 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

// The length of the run of ASCII bytes that `text` begins with, found eight
// bytes at a time.
std::size_t ascii_run(std::string_view text) {
    std::size_t at = 0;
    std::uint64_t word = 0;
    while (text.size() - at >= sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
        at += sizeof word;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) {
        ++at;
    }
    return at;
}

} // namespace

bool reads_back_unchanged(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        at += ascii_run(utf8.substr(at));
        if (at == utf8.size()) {
            break;
        }
        const std::size_t length = sequence_at(utf8, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

bool is_ascii(std::string_view text) {
    return ascii_run(text) == text.size();
}

} // namespace velluno
