// Every character-set conversion: byte 0 picks the pair of encoding names
// (low and high nibble), byte 1 the start offset and the character count,
// the rest is the text or bytes converted.

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "text/charset.h"

#include <array>

namespace {

// Eight names, so data[0] % 8 (the low three bits) picks `from` and (data[0] >> 4) % 8 picks `to`;
// bits 3 and 4 pick the code page. E.g. 0x2B gives from GB18030, to GBK and code page index 1,
// kCodePageGbk. An empty name and an unknown one are among them.
constexpr std::array<std::string_view, 8> kEncodings{
    "", "UTF-8", "GBK", "GB18030", "utf-16le", "ISO-8859-1", "BIG5", "no-such-encoding"};
constexpr std::array<int, 4> kCodePages{velluno::kCodePageUtf8, velluno::kCodePageGbk,
                                        velluno::kCodePageSystem, 1252};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Fewer than two bytes leaves no selector and offset byte.
    if (size < 2) {
        return 0;
    }
    const std::string_view from = kEncodings[data[0] % kEncodings.size()];
    const std::string_view to = kEncodings[(data[0] >> 4) % kEncodings.size()];
    const int code_page = kCodePages[(data[0] >> 3) % kCodePages.size()];
    // text and bytes are the same payload after the two header bytes, as a view and as a copy.
    const std::string_view text = velluno::fuzz::as_text(data + 2, size - 2);
    const velluno::Bytes bytes(data + 2, data + size);

    const velluno::Text local = velluno::utf8_to_local(text);
    static_cast<void>(velluno::local_to_utf8(local));
    static_cast<void>(velluno::local_to_utf8(text));
    // The one checked property: the offset of character count data[1] (0 to 255) must stay within
    // the text, or the target traps.
    if (velluno::local_offset_of_character(text, data[1]) > text.size()) {
        __builtin_trap();
    }
    static_cast<void>(velluno::wide_to_text(velluno::text_to_wide(text, code_page), code_page));
    static_cast<void>(velluno::wide_to_text(bytes, code_page));
    // data[1] - 8 spans -8 to 247, so negative values reach the last argument too.
    static_cast<void>(velluno::convert_charset(bytes, from, to, static_cast<int>(data[1]) - 8));
    static_cast<void>(velluno::convert_charset(bytes));
    static_cast<void>(velluno::recode_bytes(bytes, from, to));
    static_cast<void>(velluno::recode_bytes(bytes, "UTF-8", "GB18030"));
    return 0;
}
