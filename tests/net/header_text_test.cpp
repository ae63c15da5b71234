/*
 * Checks split_text against a table of cases, one named test per case. Empty pieces inside the
 * text and at its start are kept, a trailing one is dropped, and empty text gives no pieces with
 * any separator. For example, "a: 1\r\nb: 2\r\n" split on "\r\n" gives "a: 1" and "b: 2", with no
 * third empty piece after the last separator.
 */
#include "net/header_text.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace velluno {
namespace {

struct SplitCase {
    const char* name;
    std::string_view text;
    std::string_view separator;
    std::vector<std::string_view> pieces;
};

class SplitText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitText, KeepsInnerEmptyPiecesAndDropsATrailingOne) {
    const SplitCase& split = GetParam();
    EXPECT_EQ(split_text(split.text, split.separator), split.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitText,
    ::testing::Values(SplitCase{"header_lines", "a: 1\r\nb: 2\r\n", "\r\n", {"a: 1", "b: 2"}},
                      SplitCase{"empty_piece_between", "a; ; b", "; ", {"a", "", "b"}},
                      SplitCase{"leading_separator", "; a", "; ", {"", "a"}},
                      SplitCase{"no_separator_in_text", "a=1", "; ", {"a=1"}},
                      SplitCase{"empty_text", "", "; ", {}},
                      // An empty separator once made the split run until memory ran out.
                      SplitCase{"empty_separator", "a=1; b=2", "", {"a=1; b=2"}},
                      SplitCase{"empty_separator_empty_text", "", "", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& param_info) {
        // The case name becomes the test's name suffix, so each name must be unique and hold only
        // letters, digits and underscores.
        return std::string(param_info.param.name);
    });

} // namespace
} // namespace velluno
