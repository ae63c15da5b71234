// RegexObject: byte 0 holds the options as changes from the defaults (bit 0
// case-sensitive, bit 1 multiline off, bit 2 global off, bit 3 expand the
// quote marker), then the pattern, the subject and a replacement, separated
// by 0x1E.

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "text/charset.h"
#include "text/regex_object.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kPiecesRead = 8;

velluno::RegexOptions options_of(std::uint8_t flags) {
    return {.case_sensitive = (flags & 1) != 0,
            .multiline = (flags & 2) == 0,
            .global = (flags & 4) == 0,
            .expand_quote_marker = (flags & 8) != 0};
}

// A piece handed out with its position must stand there in the subject.
// Pieces come back as local text decoded and encoded anew, so in a subject
// that is not valid local text a bad byte reads as U+FFFD in the piece; the
// check holds for valid subjects only.
void check_piece(const velluno::Text& subject, const velluno::Text& piece, int position) {
    if (position < 0 || velluno::utf8_to_local(velluno::local_to_utf8(subject)) != subject) {
        return;
    }
    if (subject.compare(static_cast<std::size_t>(position), piece.size(), piece) != 0) {
        std::abort();
    }
}

void read_match(const velluno::RegexObject& regex, const velluno::Text& subject, int match) {
    int position = 0;
    const velluno::Text text = regex.match_text(match, &position);
    check_piece(subject, text, position);
    const int groups = std::min(regex.submatch_count() + 1, kPiecesRead);
    for (int group = 0; group <= groups; ++group) {
        const velluno::Text piece = regex.submatch_text(match, group, &position);
        check_piece(subject, piece, position);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto fields = velluno::fuzz::split(velluno::fuzz::as_text(data + 1, size - 1),
                                             velluno::fuzz::kFieldSeparator);
    const std::string_view subject = velluno::fuzz::field(fields, 1);
    velluno::RegexObject regex;
    regex.run(velluno::fuzz::field(fields, 0), subject, options_of(data[0]));
    // Texts end at their first zero byte; positions count in what is left.
    const velluno::Text kept_subject(velluno::up_to_first_zero(subject));
    const int matches = regex.match_count();
    for (int match = 0; match <= std::min(matches, kPiecesRead); ++match) {
        read_match(regex, kept_subject, match);
    }
    read_match(regex, kept_subject, matches);
    const velluno::RegexObject copy = regex;
    static_cast<void>(copy.pattern_text());
    static_cast<void>(copy.replace(velluno::fuzz::field(fields, 2)));
    return 0;
}
