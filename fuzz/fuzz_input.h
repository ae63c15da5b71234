#pragma once

// How the fuzz targets read their input: fields separated by the byte 0x1E
// (the record separator), as the inputs in corpus/ are written.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velluno::fuzz {

inline constexpr char kFieldSeparator = '\x1E';
// Separates the parts of one field where a field carries several (an
// operation's path and value).
inline constexpr char kPartSeparator = '\x1F';

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The pieces of `text` between separators; always at least one piece.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Field `index`, or empty text when the input has fewer fields.
inline std::string_view field(const std::vector<std::string_view>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
}

} // namespace velluno::fuzz
