#pragma once

// What the benchmarks that drive the windows share to read their rounds.

#include <string>
#include <string_view>
#include <vector>

namespace velluno::bench {

// The middle of `values` (the upper one of an even count); 0 when empty.
double median(std::vector<double> values);

// The text after `start` up to the next double quote: a field of an answer,
// as raw libcurl's side reads the address it fetches next.
std::string value_after(const std::string& text, std::string_view start);

} // namespace velluno::bench
