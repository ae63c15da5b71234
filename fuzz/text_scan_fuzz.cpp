// text_between, replace_pairs and the GBK scanning under them: byte 0 holds
// the options (bit 0 case-sensitive, bits 1-3 a replacement count, 7 for
// none), byte 1 the start position (as a signed byte), then the text, the
// left marker, the right marker and further replacement texts, separated by
// 0x1E.

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "text/gbk_scan.h"
#include "text/replace_pairs.h"
#include "text/text_between.h"

#include <optional>
#include <vector>

namespace {

constexpr int kNoCount = 7;
// Replacements may make texts larger than the input by far; this much is
// plenty to exercise them.
constexpr std::size_t kMostResultBytes = 64 * 1024 * 1024;

// The largest text that replacing `search` by `replacement` everywhere can
// make of `size` bytes.
std::size_t most_replaced_bytes(std::size_t size, std::string_view search,
                                std::string_view replacement) {
    return search.empty() ? size : size + size / search.size() * replacement.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool case_sensitive = (data[0] & 1) != 0;
    const int count = (data[0] >> 1) & 7;
    // A signed byte, so that the start may also lie before the text.
    constexpr int kByteValues = 256;
    const int start = data[1] < kByteValues / 2 ? data[1] : data[1] - kByteValues;
    const auto fields = velluno::fuzz::split(velluno::fuzz::as_text(data + 2, size - 2),
                                             velluno::fuzz::kFieldSeparator);
    const std::string_view text = fields[0];
    const std::string_view left = velluno::fuzz::field(fields, 1);
    const std::string_view right = velluno::fuzz::field(fields, 2);

    if (velluno::text_between(text, left, right, start, case_sensitive).size() > text.size()) {
        __builtin_trap();
    }
    const velluno::ScanRule rule{.start = start, .case_sensitive = case_sensitive};
    const std::ptrdiff_t found = velluno::find_text(text, left, rule);
    if (found != -1 &&
        (found < 1 || static_cast<std::size_t>(found) + left.size() - 1 > text.size())) {
        __builtin_trap();
    }
    const std::optional<std::size_t> limit =
        count == kNoCount ? std::nullopt : std::optional<std::size_t>(count);
    if (most_replaced_bytes(text.size(), left, right) <= kMostResultBytes) {
        static_cast<void>(velluno::replace_text(text, left, right, rule, limit));
    }

    // Each pair works on what the pairs before it made, so a few short
    // searches with long replacements multiply the text's size: rightly so,
    // but past what one run may allocate. Pairs stop where the largest
    // possible result would pass kMostResultBytes.
    std::vector<velluno::ReplacePair> pairs;
    std::size_t most_bytes = text.size();
    for (std::size_t i = 1; i + 1 < fields.size() && pairs.size() < 5; i += 2) {
        const std::string_view search = fields[i];
        const std::string_view replacement = fields[i + 1];
        most_bytes = most_replaced_bytes(most_bytes, search, replacement);
        if (most_bytes > kMostResultBytes) {
            break;
        }
        pairs.push_back({search, replacement});
    }
    const velluno::ReplaceOptions options{.count = count == kNoCount ? std::nullopt
                                                                     : std::optional<int>(count),
                                          .start = start,
                                          .case_sensitive = case_sensitive};
    static_cast<void>(velluno::replace_pairs(text, pairs, options));

    static_cast<void>(velluno::ascii_folded(text));
    static_cast<void>(velluno::expand_quote_marker(text));
    for (std::size_t at = 0; at < text.size();) {
        at += velluno::char_length(text, at);
    }
    return 0;
}
