/*
 * Draws placeholder avatars and covers with Qt and returns them as encoded PNG or JPEG bytes.
 * Colours come from stable_hash of the uid or shareid. Covers also show the song's number, drawn
 * as square cells from a built-in digit table. Each public function paints into a QImage through a
 * QPainter, ends the painter, and then hands the image to encoded, which returns empty text when
 * Qt fails to save it.
 */
#include "tools/demo-service/pictures.h"

#include "tools/demo-service/stable_hash.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <array>
#include <cstddef>
#include <cstdint>

namespace velluno::demo {

namespace {

constexpr int kAvatarSize = 160;
constexpr int kCoverSize = 240;
constexpr int kJpegQuality = 85;
// Hues wrap at 360, the hue range that QColor::fromHsv takes.
constexpr int kHueCount = 360;
constexpr int kGrooveCount = 6;

// Digits 0-9 as 3 × 5 cells, read row by row from the top, high bit first.
// Drawn as squares, so the service needs no fonts and no running application.
constexpr int kGlyphColumns = 3;
constexpr int kGlyphRows = 5;
// Each entry uses only its low 15 bits: row 0, column 0 is bit 14, and row 4, column 2 is bit 0.
constexpr std::array<std::uint16_t, 10> kDigitGlyphs = {
    0b111'101'101'101'111, 0b010'110'010'010'111, 0b111'001'111'100'111, 0b111'001'111'001'111,
    0b101'101'111'001'001, 0b111'100'111'001'111, 0b111'100'111'101'111, 0b111'001'001'001'001,
    0b111'101'111'101'111, 0b111'101'111'001'111,
};

QColor colour_for(std::uint64_t hash, int saturation, int value) {
    // The hash modulo 360 picks the hue; saturation and value pass through unchanged.
    return QColor::fromHsv(static_cast<int>(hash % kHueCount), saturation, value);
}

std::string encoded(const QImage& image, PictureFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If QImage::save fails, empty bytes are returned, and send_picture turns that into a 500
    // answer.
    const bool saved = format == PictureFormat::png ? image.save(&buffer, "PNG")
                                                    : image.save(&buffer, "JPG", kJpegQuality);
    return saved ? bytes.toStdString() : std::string();
}

void draw_digit(QPainter& painter, QPoint top_left, int cell, char digit) {
    // The table is indexed by the character's offset from '0'.
    const std::uint16_t glyph = kDigitGlyphs[static_cast<std::size_t>(digit - '0')];
    for (int row = 0; row < kGlyphRows; ++row) {
        for (int column = 0; column < kGlyphColumns; ++column) {
            // Worked example: row 0, column 0 gives (5 - 0) * 3 - 0 - 1 = 14, and row 4, column 2
            // gives 1 * 3 - 2 - 1 = 0, which matches the high-bit-first order.
            const int bit = (kGlyphRows - row) * kGlyphColumns - column - 1;
            if ((glyph >> bit) & 1) {
                painter.drawRect(top_left.x() + column * cell, top_left.y() + row * cell, cell,
                                 cell);
            }
        }
    }
}

// `number` in cells of `cell` pixels, centred on `centre`.
void draw_number(QPainter& painter, QPoint centre, int cell, int number) {
    const std::string digits = std::to_string(number);
    // Each digit takes three cells plus one cell of gap, and the trailing gap is dropped from the
    // total. For 12 with cell 4: digit_width is 16 and width is 2 * 16 - 4 = 28, so drawing starts
    // 14 pixels left of centre.
    const int digit_width = (kGlyphColumns + 1) * cell;
    const int width = static_cast<int>(digits.size()) * digit_width - cell;
    // The glyphs are five cells tall, so the top sits 5 * cell / 2 pixels above the centre.
    QPoint top_left(centre.x() - width / 2, centre.y() - kGlyphRows * cell / 2);
    for (const char digit : digits) {
        draw_digit(painter, top_left, cell, digit);
        top_left.rx() += digit_width;
    }
}

void draw_record(QPainter& painter, std::uint64_t hash, int number) {
    const QPoint centre(kCoverSize / 2, kCoverSize / 2);
    // The disc radius is 240 * 2 / 5 = 96 pixels.
    const int radius = kCoverSize * 2 / 5;
    painter.setBrush(QColor(24, 24, 28));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 60, 66), 1));
    for (int i = 1; i <= kGrooveCount; ++i) {
        // Grooves step inward by i * 96 / 9 in integer division, giving radii 86, 75, 64, 54, 43
        // and 32. The label, drawn afterwards with radius 38, covers the innermost groove.
        const int groove = radius - i * radius / (kGrooveCount + 3);
        painter.drawEllipse(centre, groove, groove);
    }
    painter.setPen(Qt::NoPen);
    const int label = radius * 2 / 5;
    // The label's hue comes from the upper half of the hash, while the background uses the lower
    // bits.
    painter.setBrush(colour_for(hash >> 32, 110, 250));
    painter.drawEllipse(centre, label, label);
    painter.setBrush(QColor(24, 24, 28));
    // The cell size is 38 / 6 = 6 pixels, and the digits are painted in the disc's dark colour on
    // top of the label.
    draw_number(painter, centre, label / 6, number);
}

} // namespace

std::string avatar_picture(std::string_view uid, PictureFormat format) {
    const std::uint64_t hash = stable_hash(uid);
    QImage image(kAvatarSize, kAvatarSize, QImage::Format_RGB32);
    // Background and figure share one hue from the hash and differ only in saturation and value.
    image.fill(colour_for(hash, 150, 210));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_for(hash, 40, 250));
    // The head is a circle of radius 32 centred at (80, 64).
    painter.drawEllipse(QPoint(kAvatarSize / 2, kAvatarSize * 2 / 5), kAvatarSize / 5,
                        kAvatarSize / 5);
    // The shoulders are an ellipse 96 wide and 106 tall starting at y = 106, so the image's bottom
    // edge at 160 cuts off its lower part.
    painter.drawEllipse(
        QRect(kAvatarSize / 5, kAvatarSize * 2 / 3, kAvatarSize * 3 / 5, kAvatarSize * 2 / 3));
    // The painter is ended before encoding so that all its drawing has reached the image.
    painter.end();
    return encoded(image, format);
}

std::string cover_picture(std::string_view shareid, int number, PictureFormat format) {
    const std::uint64_t hash = stable_hash(shareid);
    QImage image(kCoverSize, kCoverSize, QImage::Format_RGB32);
    // No fill is needed because the gradient below covers the whole image rect.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, kCoverSize, kCoverSize);
    background.setColorAt(0, colour_for(hash, 170, 230));
    // The end colour uses the hash shifted by 16 and a lower value, giving a diagonal gradient
    // from top left to bottom right.
    background.setColorAt(1, colour_for(hash >> 16, 200, 120));
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    draw_record(painter, hash, number);
    painter.end();
    return encoded(image, format);
}

} // namespace velluno::demo
