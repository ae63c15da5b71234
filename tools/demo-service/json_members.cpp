/*
 * Builds JSON text by joining strings. Each *_member function yields one "key":value pair, and
 * compact_object, compact_array and line_object join pairs or elements with commas in the caller's
 * order. The JSON library is used only to unescape text.
 */
#include "tools/demo-service/json_members.h"

#include <nlohmann/json.hpp>

namespace velluno::demo {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            result += separator;
        }
        result += parts[i];
    }
    return result;
}

// Built by appending: GCC 12 at -O2 takes `"{" + std::string(...)` for an
// overlapping copy (-Wrestrict).
std::string enclosed(char open, std::string_view inner, char close) {
    std::string result;
    result.reserve(inner.size() + 2);
    result += open;
    result += inner;
    result += close;
    return result;
}

// Adds no escaping: a quote or backslash in a key or value goes out as written, so callers pass
// text that is already in JSON form.
std::string quoted(std::string_view text) {
    return enclosed('"', text, '"');
}

} // namespace

std::string text_member(std::string_view key, std::string_view value) {
    return quoted(key) + ":" + quoted(value);
}

std::string number_member(std::string_view key, long long value) {
    return quoted(key) + ":" + std::to_string(value);
}

std::string raw_member(std::string_view key, std::string_view json) {
    return quoted(key) + ":" + std::string(json);
}

std::string compact_object(const std::vector<std::string>& members) {
    return enclosed('{', joined(members, ","), '}');
}

std::string compact_array(const std::vector<std::string>& elements) {
    return enclosed('[', joined(elements, ","), ']');
}

// Puts one member on each line; with no members the braces enclose an empty line.
std::string line_object(const std::vector<std::string>& members) {
    return "{\n" + joined(members, ",\n") + "\n}";
}

// Puts a backslash before each slash: a/b becomes a\/b.
std::string with_escaped_slashes(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c == '/') {
            result += '\\';
        }
        result += c;
    }
    return result;
}

std::optional<std::string> unescaped_json_text(std::string_view text) {
    // Parses the text as the inside of a JSON string, with exceptions off. a\"b yields a"b, while
    // a bare quote or a bad escape makes parsing fail and gives nullopt.
    const nlohmann::json value = nlohmann::json::parse(quoted(text), nullptr, false);
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

} // namespace velluno::demo
