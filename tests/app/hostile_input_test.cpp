// Limits that keep hostile answers from reaching the screen, the player or the
// browser whole: picture sizes whatever the header claims, label lengths and
// address lengths, and the settings backend the player's libraries write with.

#include "app/info_window/playback.h"
#include "app/reading/picture_decoding.h"
#include "app/texts/label_text.h"
#include "app/widgets/picture_box.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

#include <string>

using namespace velluno;

namespace {

constexpr auto kSettingsBackendVariable = "GSETTINGS_BACKEND";
constexpr auto kAddressStart = "http://127.0.0.1/";

// One white pixel on a logical screen of `width` × `height`: Qt reports the
// frame's size, 1 × 1, and paints it onto the whole screen.
QByteArray gif_with_screen(quint16 width, quint16 height) {
    QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
    qToLittleEndian(width, gif.data() + 6);
    qToLittleEndian(height, gif.data() + 8);
    return gif;
}

QByteArray encoded_picture(const char* format, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small JPEG whose frame header claims `width` × `height`.
QByteArray jpeg_claiming_size(quint16 width, quint16 height) {
    QByteArray jpeg = encoded_picture("jpeg", {16, 16});
    const qsizetype frame = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    // Marker, length, precision, then height and width.
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

Bytes bytes_of(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

QString address_of_length(qsizetype length) {
    const QString start = QString::fromUtf8(kAddressStart);
    return start + QString(length - start.size(), QLatin1Char('a'));
}

// Stands in for the user's browser and notes the settings backend it would
// inherit.
class BrowserStandIn final : public QObject {
    Q_OBJECT

public:
    BrowserStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    int opened() const { return m_opened; }
    bool saw_backend_choice() const { return m_saw_backend_choice; }

public slots:
    void open(const QUrl&) {
        ++m_opened;
        m_saw_backend_choice =
            m_saw_backend_choice || qEnvironmentVariableIsSet(kSettingsBackendVariable);
    }

private:
    int m_opened = 0;
    bool m_saw_backend_choice = false;
};

} // namespace

class HostileInputTest final : public QObject {
    Q_OBJECT

private slots:
    void pictureBoxHoldsDecodedPicturesToTheBound_data();
    void pictureBoxHoldsDecodedPicturesToTheBound();
    void labelTextIsCutAtItsLength_data();
    void labelTextIsCutAtItsLength();
    void webAddressRefusesLongAddresses_data();
    void webAddressRefusesLongAddresses();
    void playbackKeepsSettingsInMemoryButNotForTheBrowser();
};

void HostileInputTest::pictureBoxHoldsDecodedPicturesToTheBound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");

    const QSize none;
    // The two GIFs fuzzing found: a 65535 × 511 and a 65280 × 253 screen.
    QTest::newRow("GIF screen 65535 x 511")
        << QByteArray::fromHex(
               "474946383961ffffff01803b00000000ffffff21f90401000000002c00000000010001000002024044"
               "01003b")
        << none;
    QTest::newRow("GIF screen 65280 x 253")
        << QByteArray::fromHex(
               "47494638396100fffd00800000000000ffffff21f90401000000002c000000000100010000020244"
               "01003b")
        << none;
    QTest::newRow("GIF screen one pixel too wide")
        << gif_with_screen(kMaxPictureSide + 1, 1) << none;
    QTest::newRow("GIF screen one pixel too tall")
        << gif_with_screen(1, kMaxPictureSide + 1) << none;
    QTest::newRow("GIF screen larger than its frame") << gif_with_screen(3, 2) << QSize(3, 2);
    QTest::newRow("GIF cut in its header") << gif_with_screen(1, 1).left(9) << none;
    QTest::newRow("JPEG claims 60000 x 60000") << jpeg_claiming_size(60000, 60000) << none;
    QTest::newRow("JPEG claims 60000 x 1") << jpeg_claiming_size(60000, 1) << none;
    QTest::newRow("JPEG one pixel too tall")
        << encoded_picture("jpeg", {1, kMaxPictureSide + 1}) << none;
    QTest::newRow("JPEG of the bound's height")
        << encoded_picture("jpeg", {1, kMaxPictureSide}) << QSize(1, kMaxPictureSide);
    QTest::newRow("PNG one pixel too tall")
        << encoded_picture("png", {1, kMaxPictureSide + 1}) << none;
    // The web's formats are told by their first bytes; others are refused,
    // also those Qt reads.
    QTest::newRow("PNG") << encoded_picture("png", {5, 3}) << QSize(5, 3);
    QTest::newRow("JPEG") << encoded_picture("jpeg", {5, 3}) << QSize(5, 3);
    QTest::newRow("WebP") << encoded_picture("webp", {5, 3}) << QSize(5, 3);
    QTest::newRow("GIF87a") << gif_with_screen(1, 1).replace(0, 6, "GIF87a") << QSize(1, 1);
    QTest::newRow("BMP") << encoded_picture("bmp", {5, 3}) << none;
    QTest::newRow("TIFF") << encoded_picture("tiff", {5, 3}) << none;
    QTest::newRow("PNG signature cut short") << encoded_picture("png", {5, 3}).left(7) << none;
    QTest::newRow("RIFF that is not WebP")
        << encoded_picture("webp", {5, 3}).replace(8, 4, "WAVE") << none;
}

// The box keeps no picture beyond the bound, also none from before.
void HostileInputTest::pictureBoxHoldsDecodedPicturesToTheBound() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QLabel box;
    show_picture(&box, decode_picture(bytes_of(encoded_picture("png", {16, 16}))));
    QVERIFY(!box.pixmap().isNull());

    show_picture(&box, decode_picture(bytes_of(bytes)));

    QCOMPARE(box.pixmap().size(), shown.isValid() ? shown : QSize(0, 0));
}

void HostileInputTest::labelTextIsCutAtItsLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString ellipsis = QStringLiteral("…");
    const QString longest(kMaxLabelLength, QLatin1Char('7'));
    QTest::newRow("short text") << QStringLiteral("访问量：12") << QStringLiteral("访问量：12");
    QTest::newRow("empty text") << QString() << QString();
    QTest::newRow("longest whole text") << longest << longest;
    QTest::newRow("one unit too long")
        << longest + QLatin1Char('7') << longest.first(kMaxLabelLength - 1) + ellipsis;
    QTest::newRow("200,004 characters of nested play_num")
        << QStringLiteral("访问量：") + QString(200000, QLatin1Char('['))
        << QStringLiteral("访问量：") + QString(kMaxLabelLength - 5, QLatin1Char('[')) + ellipsis;
    // An emoji is two UTF-16 units; the cut never leaves half of one.
    const QString emoji = QStringLiteral("\U0001F600");
    const QString before_emoji(kMaxLabelLength - 2, QLatin1Char('a'));
    QTest::newRow("cut would split an emoji")
        << before_emoji + emoji + emoji << before_emoji + ellipsis;
}

void HostileInputTest::labelTextIsCutAtItsLength() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(label_text(text), shown);
    QVERIFY(label_text(text).size() <= kMaxLabelLength);
}

void HostileInputTest::webAddressRefusesLongAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("longest address") << address_of_length(kMaxAddressBytes) << true;
    QTest::newRow("one byte too long") << address_of_length(kMaxAddressBytes + 1) << false;
    QTest::newRow("1 MiB") << address_of_length(1024 * 1024) << false;
    // Each 中 is written as nine bytes: the encoded form counts.
    QTest::newRow("too long once encoded")
        << QString::fromUtf8(kAddressStart) + QString(kMaxAddressBytes / 4, QChar(0x4E2D)) << false;
}

void HostileInputTest::webAddressRefusesLongAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(web_address(address).has_value(), accepted);
}

// The in-memory backend is chosen when the user chose none, and only this
// process keeps it: a browser started for the user does not inherit it.
void HostileInputTest::playbackKeepsSettingsInMemoryButNotForTheBrowser() {
    qunsetenv(kSettingsBackendVariable);
    const BrowserStandIn browser;

    QVERIFY(choose_memory_settings_backend());
    QCOMPARE(qgetenv(kSettingsBackendVariable), QByteArray("memory"));
    play_in_browser(R"({"playurl":"http://127.0.0.1/song.m4a",)");

    QCOMPARE(browser.opened(), 1);
    QVERIFY(!browser.saw_backend_choice());
    QCOMPARE(qgetenv(kSettingsBackendVariable), QByteArray("memory"));
}

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
