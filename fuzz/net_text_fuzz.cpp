// Address parts, header text, the request header block, answer headers and
// merge_cookies: the address, the caller's extra headers, the caller's
// cookies, the answer's raw headers, the answer's cookies and a separator,
// separated by 0x1E.

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "net/answer_headers.h"
#include "net/cookie_merge.h"
#include "net/header_block.h"
#include "net/header_text.h"
#include "net/url_parts.h"

namespace {
constexpr std::string_view kLineBreak = "\r\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields =
        velluno::fuzz::split(velluno::fuzz::as_text(data, size), velluno::fuzz::kFieldSeparator);
    // fields[0] exists even for empty input, as split returns at least one piece; the other fields
    // go through field(), which gives empty text when missing.
    const std::string_view url = fields[0];
    const std::string_view extra_headers = velluno::fuzz::field(fields, 1);
    const std::string_view raw_headers = velluno::fuzz::field(fields, 3);
    const std::string_view separator = velluno::fuzz::field(fields, 5);

    static_cast<void>(velluno::url_is_https(url));
    static_cast<void>(velluno::url_host(url, true));
    static_cast<void>(velluno::url_host(url, false));
    static_cast<void>(velluno::url_port(url));
    static_cast<void>(velluno::url_path(url));

    static_cast<void>(velluno::request_agent(extra_headers));
    // Field 2, the caller's cookies, is header_block's third argument here and is merged again
    // below.
    static_cast<void>(velluno::header_block(extra_headers, url, velluno::fuzz::field(fields, 2)));

    static_cast<void>(velluno::read_answer_headers(raw_headers));
    // Each piece between CRLFs of the raw headers goes to header_value on its own.
    for (const std::string_view line : velluno::split_text(raw_headers, kLineBreak)) {
        static_cast<void>(velluno::header_value(line));
    }
    // The separator is fuzzed too and may be empty or several bytes long, so split_text and the
    // case-insensitive helpers meet both.
    for (const std::string_view piece : velluno::split_text(raw_headers, separator)) {
        static_cast<void>(velluno::trim_spaces(piece));
        static_cast<void>(velluno::remove_spaces(piece));
        static_cast<void>(velluno::starts_with_ignoring_case(piece, separator));
    }
    // A match must fit inside raw_headers, or the target traps: raw "abc" with separator "bc" is
    // found at 1, and 1 + 2 = 3 is allowed.
    const std::size_t found = velluno::find_ignoring_case(raw_headers, separator);
    if (found != std::string_view::npos && found + separator.size() > raw_headers.size()) {
        __builtin_trap();
    }

    // Fields 2 and 4 are copied into Text locals, the first and second arguments of merge_cookies.
    velluno::Text cookies(velluno::fuzz::field(fields, 2));
    velluno::Text response_cookies(velluno::fuzz::field(fields, 4));
    velluno::merge_cookies(cookies, response_cookies);
    return 0;
}
