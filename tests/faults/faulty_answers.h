#pragma once

// Answers a faulty server or a hostile service might give, made from the
// stand-in service's own answers where they keep most of it.

#include "tests/app/latched_proxy.h"

#include <string>
#include <string_view>

namespace velluno::test {

// The answer cut in the middle of its body; its head still announces all of it.
std::string cut_mid_body(const std::string& answer);
// The answer with one header line of `length` bytes after its status line.
std::string with_long_header_line(const std::string& answer, std::size_t length);
// A 200 answer whose body holds `length` bytes.
std::string answer_of_length(std::size_t length);
// A 200 answer carrying `bytes` as `content_type`.
std::string answer_with(std::string_view content_type, const std::string& bytes);
// A redirect to `target`.
std::string redirect_to(std::string_view target);
// The path and query of a request line ("GET <target> HTTP/1.1").
std::string target_of(const std::string& request_line);

// Body edits. Each keeps the rest of the body as it was.
// `bytes` inserted right after the first `marker`.
std::string inserted_after(const std::string& body, std::string_view marker,
                           std::string_view bytes);
// The value of the text member `key` ("key":"value") replaced by `value`.
std::string with_text_value(const std::string& body, std::string_view key, std::string_view value);
// The raw value of the member `key` up to the next ",", replaced by `json`.
std::string with_raw_value(const std::string& body, std::string_view key, std::string_view json);
// The JSON inside "name(...)": the answer without its callback envelope.
std::string without_envelope(const std::string& body);
// The body with its last "}" gone, so the JSON never closes.
std::string without_last_brace(const std::string& body);
// The array that follows `key` (to its matching "]") replaced by `array`.
std::string with_array(const std::string& body, std::string_view key, const std::string& array);

// `depth` arrays, each the only element of the one around it.
std::string nested_arrays(std::size_t depth);
// A "data.ugclist" array of `count` songs, as the homepage answer writes them.
std::string song_array(std::size_t count);
// A comment array of `count` comments, each on four lines as the detail
// answer writes them.
std::string comment_array(std::size_t count);

// Pictures whose headers declare far more pixels than any box shows.
std::string png_declaring(int width, int height);
std::string jpeg_declaring(int width, int height);
// A GIF whose logical screen is `width` × `height` but whose one frame is 1 × 1.
std::string gif_with_screen(int width, int height);
// A JPEG picture cut off in the middle of its pixel data.
std::string truncated_jpeg();

} // namespace velluno::test
