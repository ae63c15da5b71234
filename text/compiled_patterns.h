#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <cstdint>
#include <memory>
#include <pcre2.h>
#include <string>

namespace velluno {

// A pattern compiled (and JIT-compiled where the machine allows), shared by
// every RegexObject and thread that runs it: a compiled pattern is read-only
// while matching. Null when the pattern does not compile.
using CompiledPattern = std::shared_ptr<const pcre2_code>;

// `utf8_pattern` compiled with the PCRE2 `options`, only a line feed ending a
// line. The program runs a handful of fixed patterns again and again, so the
// first of them are kept for the program's life; patterns beyond those are
// compiled for their caller alone.
CompiledPattern compiled_pattern(const std::string& utf8_pattern, std::uint32_t options);

} // namespace velluno
