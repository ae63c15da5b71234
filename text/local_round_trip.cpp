#include "text/local_round_trip.h"

#include "text/utf8_sequence.h"

#include <cstdint>
#include <cstring>

namespace velluno {

namespace {

// The lead byte of the characters U+E000 to U+EFFF.
constexpr unsigned char kPrivateUseLead = 0xEE;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The length of the well-formed sequence at `at` that reads back unchanged,
// or 0.
std::size_t sequence_at(std::string_view text, std::size_t at) {
    if (static_cast<unsigned char>(text[at]) == kPrivateUseLead) {
        return 0;
    }
    return utf8_sequence_length(text.substr(at));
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
