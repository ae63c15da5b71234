#include "app/picture_box.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include <array>
#include <cstddef>

namespace velluno {

namespace {

// Format names as Qt's image reader reports them.
constexpr std::array<const char*, 5> kWebFormats{"png", "jpeg", "jpg", "gif", "webp"};
constexpr auto kGifFormat = "gif";

// A GIF begins with its six-byte signature, then the logical screen's width
// and height as 16-bit little-endian numbers.
constexpr std::size_t kGifScreenWidthAt = 6;
constexpr std::size_t kGifScreenHeightAt = 8;
constexpr std::size_t kGifScreenEnd = 10;

bool is_web_format(const QByteArray& format) {
    for (const char* name : kWebFormats) {
        if (format == name) {
            return true;
        }
    }
    return false;
}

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

// The reader's allocation limit is one setting for the whole program; it is
// made once, before the first picture is read.
void limit_reader_allocation() {
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kMaxPictureMegabytes);
        return true;
    }();
    static_cast<void>(limited);
}

QImage decode_picture(const Bytes& bytes) {
    limit_reader_allocation();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (!is_web_format(format) || !fits_bound(reader.size()) ||
        (format == kGifFormat && !gif_screen_fits_bound(bytes))) {
        return {};
    }
    QImage picture = reader.read();
    return fits_bound(picture.size()) ? picture : QImage();
}

} // namespace

void show_picture(QLabel* box, const Bytes& bytes) {
    const QImage picture = bytes.empty() ? QImage() : decode_picture(bytes);
    if (picture.isNull()) {
        box->clear();
        return;
    }
    box->setScaledContents(true);
    box->setPixmap(QPixmap::fromImage(picture));
}

} // namespace velluno
