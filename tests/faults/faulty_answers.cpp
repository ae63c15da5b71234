/*
 * Builds raw HTTP answers and hostile bodies for the fault tests. Some helpers cut, pad or replace
 * parts of an answer taken from the service. Others splice values or arrays into a JSON body by
 * finding a key's text. The rest make pictures that declare sizes far beyond their data. The
 * string helpers work by `find` positions, so each expects its input to contain what it searches
 * for.
 */
#include "tests/faults/faulty_answers.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <array>
#include <cstdint>
#include <zlib.h>

namespace velluno::test {

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kOkLine = "HTTP/1.1 200 OK\r\n";
constexpr std::string_view kCloseLine = "Connection: close\r\n";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr int kJpegSide = 64;
constexpr int kJpegQuality = 90;
constexpr unsigned char kJpegMarker = 0xFF;
constexpr unsigned char kBaselineFrame = 0xC0;
// The frame header: marker (2), length (2), precision (1), then height and width.
constexpr std::size_t kFrameHeightOffset = 5;
constexpr std::string_view kScanStart = "\xFF\xDA";

// The offset just past the blank line that ends the headers.
std::size_t body_start(const std::string& answer) {
    return answer.find(kHeaderEnd) + kHeaderEnd.size();
}

// Writes the low `size` bytes of `value`, most significant first; value 0x0102 with size 2 appends
// bytes 01 02.
void append_big_endian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFU);
    }
}

// The length counts only the data, while the CRC-32 covers type and data but not the length, as
// PNG chunks require.
std::string png_chunk(std::string_view type, const std::string& data) {
    std::string chunk;
    append_big_endian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type) + data;
    chunk += typed;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    append_big_endian(chunk, static_cast<std::uint32_t>(crc), 4);
    return chunk;
}

// A gradient gives the encoder real scan data; each channel peaks at 252 for x and y up to 63, so
// no channel overflows 255.
std::string small_jpeg() {
    QImage picture(kJpegSide, kJpegSide, QImage::Format_RGB32);
    for (int y = 0; y < kJpegSide; ++y) {
        for (int x = 0; x < kJpegSide; ++x) {
            picture.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", kJpegQuality);
    return bytes.toStdString();
}

} // namespace

// Keeps the headers and half the body; headers ending at 100 in a 200-byte answer keep 150 bytes,
// so Content-Length promises more than arrives.
std::string cut_mid_body(const std::string& answer) {
    const std::size_t start = body_start(answer);
    return answer.substr(0, start + (answer.size() - start) / 2);
}

// The padding header goes right after the status line, ahead of every real header.
std::string with_long_header_line(const std::string& answer, std::size_t length) {
    const std::size_t status_end = answer.find(kLineEnd) + kLineEnd.size();
    return answer.substr(0, status_end) + "X-Pad: " + std::string(length, 'p') +
           std::string(kLineEnd) + answer.substr(status_end);
}

std::string answer_of_length(std::size_t length) {
    return answer_with("application/javascript; charset=utf-8", std::string(length, ' '));
}

// Content-Length matches the bytes exactly and the connection closes after them.
std::string answer_with(std::string_view content_type, const std::string& bytes) {
    return std::string(kOkLine) + "Content-Type: " + std::string(content_type) +
           "\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n" +
           std::string(kCloseLine) + std::string(kLineEnd) + bytes;
}

std::string redirect_to(std::string_view target) {
    return "HTTP/1.1 302 Found\r\nLocation: " + std::string(target) + "\r\nContent-Length: 0\r\n" +
           std::string(kCloseLine) + std::string(kLineEnd);
}

// The text between the first and last space: "GET /a?b=1 HTTP/1.1" gives "/a?b=1".
std::string target_of(const std::string& request_line) {
    const std::size_t start = request_line.find(' ') + 1;
    return request_line.substr(start, request_line.rfind(' ') - start);
}

// Inserts right after the first occurrence of `marker`.
std::string inserted_after(const std::string& body, std::string_view marker,
                           std::string_view bytes) {
    std::string edited = body;
    edited.insert(body.find(marker) + marker.size(), bytes);
    return edited;
}

// The old value ends at the next quote: with key "title" and value "B", `"title":"A"` becomes
// `"title":"B"`.
std::string with_text_value(const std::string& body, std::string_view key, std::string_view value) {
    const std::string start = "\"" + std::string(key) + "\":\"";
    const std::size_t value_start = body.find(start) + start.size();
    std::string edited = body;
    edited.replace(value_start, body.find('"', value_start) - value_start, value);
    return edited;
}

// The old value runs up to the next comma, so the key must not be the last member of its object.
std::string with_raw_value(const std::string& body, std::string_view key, std::string_view json) {
    const std::string start = "\"" + std::string(key) + "\":";
    const std::size_t value_start = body.find(start) + start.size();
    std::string edited = body;
    edited.replace(value_start, body.find(',', value_start) - value_start, json);
    return edited;
}

// Keeps what lies between the first '(' and the last ')', leaving bare JSON without its wrapping
// call.
std::string without_envelope(const std::string& body) {
    const std::size_t open = body.find('(') + 1;
    return body.substr(open, body.rfind(')') - open);
}

// Dropping the last '}' leaves the JSON unbalanced.
std::string without_last_brace(const std::string& body) {
    std::string edited = body;
    edited.erase(body.rfind('}'), 1);
    return edited;
}

// Counts brackets from the value's start until the depth falls back to zero, so nested arrays are
// replaced whole: for "[[1],2]" the depth goes 1, 2, 1, 0 and the walk ends past the final ']'.
std::string with_array(const std::string& body, std::string_view key, const std::string& array) {
    const std::string start = "\"" + std::string(key) + "\":";
    const std::size_t array_start = body.find(start) + start.size();
    int depth = 0;
    std::size_t end = array_start;
    do {
        depth += body[end] == '[' ? 1 : body[end] == ']' ? -1 : 0;
        ++end;
    } while (depth > 0 && end < body.size());
    std::string edited = body;
    edited.replace(array_start, end - array_start, array);
    return edited;
}

// Depth 3 gives "[[[]]]".
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Titles and share ids are numbered from 1; count 2 gives share ids "s1" and "s2".
std::string song_array(std::size_t count) {
    std::string array = "[";
    for (std::size_t i = 0; i < count; ++i) {
        array += (i == 0 ? "" : ",");
        array += "{\"title\":\"歌 " + std::to_string(i + 1) + "\",\"shareid\":\"s" +
                 std::to_string(i + 1) + "\"}";
    }
    return array + "]";
}

// Each comment object spans several lines, with the same number in its content, uid and nick.
std::string comment_array(std::size_t count) {
    std::string array = "[";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        array += (i == 0 ? "" : ",");
        array.append("{\n\"content\":\"评论 ")
            .append(number)
            .append("\",\n\"is_owner\":0,\n\"uid\":\"u")
            .append(number)
            .append("\",\n\"nick\":\"听众 ")
            .append(number)
            .append("\"\n}");
    }
    return array + "]";
}

// The header claims width × height, but the image data compresses only five zero bytes, one row's
// filter byte and one RGBA pixel. A decoder that trusts the header would size a buffer for the
// whole claimed picture.
std::string png_declaring(int width, int height) {
    std::string header;
    append_big_endian(header, static_cast<std::uint32_t>(width), 4);
    append_big_endian(header, static_cast<std::uint32_t>(height), 4);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    // The start of the first row: its filter byte and a pixel.
    const std::array<Bytef, 5> first_pixels{};
    // Sixty-four bytes leave ample room for zlib's output for five bytes; `compress` replaces
    // `compressed_size` with the length actually written.
    std::array<Bytef, 64> compressed{};
    uLongf compressed_size = compressed.size();
    compress(compressed.data(), &compressed_size, first_pixels.data(), first_pixels.size());
    return std::string(kPngSignature) + png_chunk("IHDR", header) +
           png_chunk("IDAT", std::string(compressed.begin(),
                                         compressed.begin() +
                                             static_cast<std::ptrdiff_t>(compressed_size))) +
           png_chunk("IEND", {});
}

// Patches the first baseline frame header, height before width, each cut to 16 bits. A JPEG
// without such a frame is returned unchanged.
std::string jpeg_declaring(int width, int height) {
    std::string jpeg = small_jpeg();
    // The bound keeps all four size bytes after the marker inside the data.
    for (std::size_t at = 0; at + kFrameHeightOffset + 4 <= jpeg.size(); ++at) {
        if (static_cast<unsigned char>(jpeg[at]) == kJpegMarker &&
            static_cast<unsigned char>(jpeg[at + 1]) == kBaselineFrame) {
            std::string size;
            append_big_endian(size, static_cast<std::uint32_t>(height), 2);
            append_big_endian(size, static_cast<std::uint32_t>(width), 2);
            jpeg.replace(at + kFrameHeightOffset, size.size(), size);
            break;
        }
    }
    return jpeg;
}

// A GIF's logical screen is 16-bit little-endian, so only the low 16 bits of each side count. The
// one real frame inside it is 1 × 1.
std::string gif_with_screen(int width, int height) {
    std::string gif = "GIF89a";
    gif += static_cast<char>(width & 0xFF);
    gif += static_cast<char>((width >> 8) & 0xFF);
    gif += static_cast<char>(height & 0xFF);
    gif += static_cast<char>((height >> 8) & 0xFF);
    gif += std::string("\x80\x00\x00", 3);                // a global table of two colours
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);    // black, white
    gif += std::string("\x2C\0\0\0\0\x01\0\x01\0\0", 10); // one frame of 1 × 1 at 0, 0
    gif += std::string("\x02\x02\x44\x01\x00", 5);        // its one pixel, LZW-coded
    return gif + ";";
}

// Keeps everything before the start-of-scan marker and half of what follows, cutting the scan data
// off mid-stream.
std::string truncated_jpeg() {
    const std::string jpeg = small_jpeg();
    const std::size_t scan = jpeg.find(kScanStart);
    return jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
}

} // namespace velluno::test
