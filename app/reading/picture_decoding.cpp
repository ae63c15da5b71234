#include "app/reading/picture_decoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace velluno {

namespace {

// The formats the web serves pictures in, told by their first bytes as Qt's
// readers tell them: WebP's marker follows the RIFF header's length.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xff\xd8";
constexpr std::string_view kGif87Signature = "GIF87a";
constexpr std::string_view kGif89Signature = "GIF89a";
constexpr std::string_view kRiffSignature = "RIFF";
constexpr std::string_view kWebpSignature = "WEBP";
constexpr std::size_t kWebpSignatureAt = 8;
constexpr auto kPngFormat = "png";
constexpr auto kJpegFormat = "jpeg";
constexpr auto kGifFormat = "gif";
constexpr auto kWebpFormat = "webp";

// A GIF begins with its six-byte signature, then the logical screen's width
// and height as 16-bit little-endian numbers.
constexpr std::size_t kGifScreenWidthAt = 6;
constexpr std::size_t kGifScreenHeightAt = 8;
constexpr std::size_t kGifScreenEnd = 10;

bool fits_bound(const QSize& size) {
    return size.isValid() && size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide;
}

int little_endian_16(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

// Qt's GIF reader reports the first frame's size but decodes onto the whole
// logical screen, so a 1 × 1 frame on a 65535-pixel-wide screen would pass
// the reported size and still become a huge picture.
bool gif_screen_fits_bound(const Bytes& bytes) {
    if (bytes.size() < kGifScreenEnd) {
        return false;
    }
    return fits_bound(
        {little_endian_16(bytes, kGifScreenWidthAt), little_endian_16(bytes, kGifScreenHeightAt)});
}

bool holds_at(const Bytes& bytes, std::size_t at, std::string_view marker) {
    return bytes.size() >= at + marker.size() &&
           std::equal(marker.begin(), marker.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char expected, unsigned char byte) {
                          return static_cast<unsigned char>(expected) == byte;
                      });
}

// Null for any other format. The reader is told the format and not to guess,
// so that it loads that format's reader alone: left to decide from the
// content, or when the format's reader is built into Qt (PNG), it loads every
// image-format plugin installed (TIFF, MNG, colour management...) to ask each.
const char* web_format_of(const Bytes& bytes) {
    if (holds_at(bytes, 0, kPngSignature)) {
        return kPngFormat;
    }
    if (holds_at(bytes, 0, kJpegSignature)) {
        return kJpegFormat;
    }
    if (holds_at(bytes, 0, kGif87Signature) || holds_at(bytes, 0, kGif89Signature)) {
        return kGifFormat;
    }
    if (holds_at(bytes, 0, kRiffSignature) && holds_at(bytes, kWebpSignatureAt, kWebpSignature)) {
        return kWebpFormat;
    }
    return nullptr;
}

// The reader's allocation limit is one setting for the whole program; it is
// made once, before the first picture is read.
void limit_reader_allocation() {
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kMaxPictureMegabytes);
        return true;
    }();
    static_cast<void>(limited);
}

} // namespace

QImage decode_picture(const Bytes& bytes) {
    const char* format = web_format_of(bytes);
    if (format == nullptr) {
        return {};
    }
    limit_reader_allocation();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!fits_bound(reader.size()) ||
        (std::string_view(format) == kGifFormat && !gif_screen_fits_bound(bytes))) {
        return {};
    }
    QImage picture = reader.read();
    return fits_bound(picture.size()) ? picture : QImage();
}

} // namespace velluno
