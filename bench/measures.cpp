/*
 * Provides the two reading helpers the window benchmarks share: a median found by a partial sort,
 * and a reader for quoted fields in answers.
 */
#include "bench/measures.h"

#include <algorithm>

namespace velluno::bench {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

std::string value_after(const std::string& text, std::string_view start) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t begin = from + start.size();
    // Without a closing quote, find returns npos and substr keeps the rest of the text.
    return text.substr(begin, text.find('"', begin) - begin);
}

} // namespace velluno::bench
