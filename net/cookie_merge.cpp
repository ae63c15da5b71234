#include "net/cookie_merge.h"

#include "net/header_text.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace velluno {
namespace {

constexpr std::string_view kItemSeparator = ";";
constexpr std::string_view kJoinSeparator = "; ";
constexpr std::string_view kDeletedSuffix = "=deleted";

Text cookie_name(std::string_view item) {
    return trim_spaces(item.substr(0, item.find('=')));
}

// Empty items carry no cookie and would only put "; ; " into the Cookie line.
std::vector<std::string_view> cookie_items(std::string_view text) {
    std::vector<std::string_view> items = split_text(text, kItemSeparator);
    std::erase_if(items, [](std::string_view item) { return item.empty(); });
    return items;
}

Text join_items(const std::vector<std::string_view>& items) {
    Text joined;
    for (const std::string_view item : items) {
        if (!joined.empty()) {
            joined += kJoinSeparator;
        }
        joined += item;
    }
    return joined;
}

} // namespace

void merge_cookies(Text& cookies, Text& response_cookies) {
    const Text own = remove_spaces(cookies);
    response_cookies = remove_spaces(response_cookies);

    // Names and items are looked up by hash: answers may carry hundreds of
    // kilobytes of cookies, and comparing each with every other takes seconds.
    std::vector<std::string_view> merged = cookie_items(response_cookies);
    std::unordered_set<Text> names;
    for (const std::string_view item : merged) {
        names.insert(cookie_name(item));
    }
    for (const std::string_view item : cookie_items(own)) {
        if (names.insert(cookie_name(item)).second) {
            merged.push_back(item);
        }
    }
    std::erase_if(merged, [](std::string_view item) { return item.ends_with(kDeletedSuffix); });

    std::vector<std::string_view> distinct;
    std::unordered_set<std::string_view> seen;
    for (const std::string_view item : merged) {
        if (seen.insert(item).second) {
            distinct.push_back(item);
        }
    }
    cookies = join_items(distinct);
}

} // namespace velluno
