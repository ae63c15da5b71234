#include "app/main_window/main_window.h"
#include "app/main_window/song_list_view.h"
#include "app/reading/homepage_answer.h"
#include "app/reading/picture_decoding.h"
#include "app/widgets/picture_box.h"
#include "tests/app/app_test_support.h"
#include "tests/app/shown_texts.h"
#include "text/charset.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

using namespace velluno;
using namespace velluno::test;

namespace {

// Songs per page: 19 songs show 8 song rows and the end row at first, as the first table of
// firstPageEndsWithItsEndRow expects.
constexpr int kPageSize = 8;

// A homepage answer in the service's layout, and the card made from it.
constexpr auto kProfile = R"({"data":{"kge_uid":"u1","nickname":"Nick","sCityId":"1",)"
                          R"("info":{"age":23,"x":"y","level":7,"levelname":"Star"},)"
                          R"("follower":12,"following":34,"z":0}})";
// The fields come in a fixed order, each pair split by "\r\n\r\n", and keys the card does not use
// (sCityId, x, z) leave no trace in it.
constexpr auto kProfileCard = "UID:u1\r\n\r\n昵称:Nick\r\n\r\n年龄:23\r\n\r\n等级:7\r\n\r\n"
                              "等级名:Star\r\n\r\n粉丝:12\r\n\r\n关注:34";

// The card a query for `singer` shows, in the local code page.
Text expected_card(const demo::SampleSinger& singer) {
    // Built in UTF-8 in the same order as kProfileCard, numbers in decimal; a singer of age 23
    // gives "年龄:23".
    const std::string utf8 = "UID:" + singer.uid + "\r\n\r\n昵称:" + singer.nickname +
                             "\r\n\r\n年龄:" + std::to_string(singer.age) +
                             "\r\n\r\n等级:" + std::to_string(singer.level) +
                             "\r\n\r\n等级名:" + singer.level_name +
                             "\r\n\r\n粉丝:" + std::to_string(singer.followers) +
                             "\r\n\r\n关注:" + std::to_string(singer.following);
    // Callers compare it with the label's text as hex, so a mismatch shows the differing local
    // bytes rather than misread characters.
    return utf8_to_local(utf8);
}

// A song's row as the list shows it, numbered from 1.
QStringList song_row(std::size_t number, const demo::SampleSong& song, const ServiceHosts& hosts) {
    // The title has its JSON escapes resolved, and the link is built from the web host the window
    // was given, so the expected link follows whichever service the test runs against.
    return {QString::number(number), QString::fromStdString(json_unescaped(song.title)),
            QString::fromStdString("http://" + hosts.web_host + "/play.html?s=" + song.shareid)};
}

// The end row fills only the middle column, so it carries no number and no link.
QStringList end_row(const char* text) {
    return {QString(), QString::fromUtf8(text), QString()};
}

// The first `shown` songs of the singer as rows, then the end row.
Rows expected_rows(const demo::SampleSinger& singer, std::size_t shown, const char* end_text,
                   const ServiceHosts& hosts) {
    Rows rows;
    // Numbers start at 1 while songs index from 0; callers pass `shown` no larger than the
    // singer's song count.
    for (std::size_t i = 0; i < shown; ++i) {
        rows.append(song_row(i + 1, singer.songs[i], hosts));
    }
    // The end row is appended even when `shown` is 0, so a singer without songs lists exactly one
    // row.
    rows.append(end_row(end_text));
    return rows;
}

// The buffer writes straight into `bytes`, and it has to be opened for writing before save is
// called.
QByteArray encoded_picture(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A single solid colour compresses to a few bytes, unlike noisy_png.
QByteArray sample_picture(const char* format, QSize size = {16, 16}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return encoded_picture(image, format);
}

// A picture that compresses badly, so that half its bytes cut into the pixels.
QByteArray noisy_png() {
    // Neighbouring pixels differ, so the PNG compressor finds little repetition and most of the
    // file is pixel data.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // For x=1, y=1 the pixel is (37, 91, 1); for x=2, y=1 it is (74, 91, 2).
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
        }
    }
    return encoded_picture(image, "png");
}

// A PNG whose header claims `width` × `height`, with a valid header checksum so
// that only the size can make a reader refuse it.
QByteArray png_claiming_size(quint32 width, quint32 height) {
    QByteArray png = sample_picture("png");
    // The IHDR type field starts at byte 12, so width sits at 16 to 19, height at 20 to 23, and
    // the checksum follows the 13 data bytes at 29.
    constexpr int kIhdrType = 12; // after the 8-byte signature and the chunk length
    constexpr int kIhdrDataSize = 13;
    // PNG stores its sizes big-endian.
    qToBigEndian(width, png.data() + kIhdrType + 4);
    qToBigEndian(height, png.data() + kIhdrType + 8);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.constData() + kIhdrType);
    // The checksum covers the 4 type bytes and the 13 data bytes, 17 bytes from byte 12, and is
    // rewritten so that a reader refuses the picture for its size alone.
    const auto checksum = static_cast<quint32>(crc32(0, chunk, 4 + kIhdrDataSize));
    qToBigEndian(checksum, png.data() + kIhdrType + 4 + kIhdrDataSize);
    return png;
}

// The smallest GIF: one white pixel. Qt reads GIF but does not write it.
const QByteArray kOnePixelGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// Copies the bytes into the byte container the reading functions take.
Bytes bytes_of(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

// replace changes every occurrence, so each `from` used with it is chosen to occur once in the
// text it edits.
QByteArray edited(const char* text, const char* from, const char* to) {
    return QByteArray(text).replace(from, to);
}

} // namespace

// Qt Test runs each private slot as a test function; a slot named with _data runs first and fills
// the table its namesake reads with QFETCH, once per row.
class MainWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void startsWithoutSongsAndWithPollingOff();
    void queryShowsProfileCardAndAvatar_data();
    void queryShowsProfileCardAndAvatar();
    void firstPageEndsWithItsEndRow_data();
    void firstPageEndsWithItsEndRow();
    void doubleClickOnLoadMoreAppendsNextPage_data();
    void doubleClickOnLoadMoreAppendsNextPage();
    void doubleClickElsewhereChangesNothing_data();
    void doubleClickElsewhereChangesNothing();
    void pagingContinuesTheQueriedSinger_data();
    void pagingContinuesTheQueriedSinger();
    void failedPageIsOfferedAgain();
    void failedQueryShowsEmptyCard_data();
    void failedQueryShowsEmptyCard();
    void queryRemovesOldRows();
    void queryStartsPagingAfresh();
    void uidIsTakenFromTheAddress();
    void uidIsTheRestOfTheLineAfterUid_data();
    void uidIsTheRestOfTheLineAfterUid();
    void typedAddressIsTrimmedOrABareUid_data();
    void typedAddressIsTrimmedOrABareUid();
    void typedInputFindsTheSinger_data();
    void typedInputFindsTheSinger();
    void answerIsUnwrappedFromItsEnvelope_data();
    void answerIsUnwrappedFromItsEnvelope();
    void profileCardIsPickedByMarkers_data();
    void profileCardIsPickedByMarkers();
    void enterInAddressBoxRunsQuery();
    void clickCopiesTheRowsLinkIntoHiddenBox();
    void dragKeepsTheOpenedRowSelected();
    void openSongStaysSelectedAfterANewQuery_data();
    void openSongStaysSelectedAfterANewQuery();
    void playCountNamesTheOpenSong();
    void pictureBoxShowsOnlyWebPicturesOfSaneSize_data();
    void pictureBoxShowsOnlyWebPicturesOfSaneSize();
    void closingTheWindowSignalsTheEnd();

private:
    // Queries the shared window for `singer` through the homepage address made from its uid.
    void query(const demo::SampleSinger& singer);
    QTableView& song_list() const;
    QLabel& card() const;
    QLabel& avatar() const;

    // Made once in initTestCase and kept for every test, so all windows made by init talk to the
    // same service.
    std::unique_ptr<LoopbackService> m_service;
    std::unique_ptr<NoticeAnswerer> m_notice_answerer;
    // Replaced before each test and destroyed after it.
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowTest::initTestCase() {
    m_service = std::make_unique<LoopbackService>();
    // A failure in initTestCase stops Qt Test from running any test function, since none can work
    // without the service.
    QVERIFY2(m_service->running(), "the stand-in service did not start");
    m_notice_answerer = std::make_unique<NoticeAnswerer>();
}

void MainWindowTest::init() {
    // The window gets the service's hosts, so every request it makes goes to the loopback service.
    m_window = std::make_unique<MainWindow>(m_service->hosts());
    m_window->show();
    // Waiting for exposure makes geometry and synthesized mouse events land on a window that is
    // really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowTest::cleanup() {
    // Destroying the window here gives the next test no rows, no open song and polling off.
    m_window.reset();
}

void MainWindowTest::query(const demo::SampleSinger& singer) {
    query_homepage(*m_window, homepage_address(singer.uid));
}

// Looked up by object name on each call, so it follows the window that is current for the test.
QTableView& MainWindowTest::song_list() const {
    return *find_control<QTableView>(*m_window, "超级列表框1");
}

QLabel& MainWindowTest::card() const {
    return *find_control<QLabel>(*m_window, "标签2");
}

QLabel& MainWindowTest::avatar() const {
    return *find_control<QLabel>(*m_window, "图片框1");
}

// Each row gives a control's object name, its class, four numbers of its geometry and its starting
// text.
void MainWindowTest::controlsStandAtTheirPlaces_data() {
    add_control_columns();
    control_row("标签1", "QLabel", {8, 8, 44, 28}, "主页:");
    control_row("编辑框1", "QLineEdit", {52, 12, 220, 20}, "");
    control_row("按钮1", "QPushButton", {8, 44, 144, 36}, "查询");
    control_row("图片框1", "QLabel", {160, 48, 120, 120}, "");
    control_row(
        "标签2", "QLabel", {291, 8, 144, 160},
        "UID:\r\n\r\n昵称:\r\n\r\n等级:\r\n\r\n等级名:\r\n\r\n年龄:\r\n\r\n粉丝:\r\n\r\n关注:"
        "\r\n\r\n");
    control_row("按钮2", "QPushButton", {8, 96, 65, 36}, "刷播放量");
    control_row("按钮3", "QPushButton", {87, 96, 65, 36}, "停止");
    control_row("标签3", "QLabel", {24, 144, 112, 24}, "访问量：");
    control_row("标签4", "QLabel", {11, 168, 432, 24},
                "温馨提示：刷播放量有IP限制，如果访问量一直没有变化请休息一个小时后再刷");
    control_row("超级列表框1", "QTableView", {4, 192, 440, 224}, "");
    // The link box stands far right of the other controls, past the window's width, so it is out
    // of sight though clicks still fill it.
    control_row("编辑框2", "QLineEdit", {752, 408, 80, 20}, "");
    control_row("标签5", "QLabel", {4, 418, 440, 22}, "");
}

void MainWindowTest::controlsStandAtTheirPlaces() {
    compare_control(*m_window);
}

void MainWindowTest::startsWithoutSongsAndWithPollingOff() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Velluno"));
    QVERIFY(!find_control<QPushButton>(*m_window, "按钮2")->isEnabled());
    QVERIFY(!find_control<QPushButton>(*m_window, "按钮3")->isEnabled());
    // The timer is found as a named child like the widgets; it must exist but not run before
    // polling is started.
    const auto* timer = find_control<QTimer>(*m_window, "时钟1");
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isActive());
    QVERIFY(avatar().pixmap().isNull());
    // The hidden link box lies at or past the right edge of the window.
    QVERIFY(find_control<QWidget>(*m_window, "编辑框2")->x() >= m_window->width());

    const QTableView& list = song_list();
    QCOMPARE(row_count(list), 0);
    QCOMPARE(list.model()->columnCount(), 3);
    const QStringList headers{QStringLiteral("序号"), QStringLiteral("标题"),
                              QStringLiteral("链接")};
    // Expected widths of the number, title and link columns.
    const QList<int> widths{50, 150, 200};
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(list.model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(list.columnWidth(column), widths[column]);
    }
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(list.showGrid());
}

void MainWindowTest::queryShowsProfileCardAndAvatar_data() {
    QTest::addColumn<int>("singer");
    // One row per sample singer, named by its uid; the row stores the index because the table
    // holds an int.
    for (std::size_t i = 0; i < demo::sample_singers().size(); ++i) {
        const demo::SampleSinger& singer = demo::sample_singers()[i];
        QTest::newRow(singer.uid.c_str()) << static_cast<int>(i);
    }
}

void MainWindowTest::queryShowsProfileCardAndAvatar() {
    QFETCH(int, singer);
    const demo::SampleSinger& sample = demo::sample_singers()[static_cast<std::size_t>(singer)];

    query(sample);

    // Compared as hex so that a wrong local byte shows plainly.
    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(sample)));
    QVERIFY(!avatar().pixmap().isNull());
    // A query that has settled must leave no override cursor behind.
    QVERIFY2(QGuiApplication::overrideCursor() == nullptr, "the busy cursor stayed");
}

void MainWindowTest::firstPageEndsWithItsEndRow_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("end_row");

    // 19 songs show 8 rows; exactly 8 still offer kLoadMore, since one page cannot tell whether
    // more songs follow.
    QTest::newRow("more than a page") << 19 << kPageSize << QString::fromUtf8(kLoadMore);
    QTest::newRow("exactly a page") << 8 << kPageSize << QString::fromUtf8(kLoadMore);
    // Fewer songs than a page end the list with kNoSongs at once, with no offer to load more.
    QTest::newRow("less than a page") << 3 << 3 << QString::fromUtf8(kNoSongs);
    QTest::newRow("no songs") << 0 << 0 << QString::fromUtf8(kNoSongs);
}

void MainWindowTest::firstPageEndsWithItsEndRow() {
    QFETCH(int, songs);
    QFETCH(int, shown);
    QFETCH(QString, end_row);
    // Picks a sample singer with that many songs; QVERIFY stops the test when none is found.
    const demo::SampleSinger* singer = singer_with_songs(static_cast<std::size_t>(songs));
    QVERIFY(singer != nullptr);

    query(*singer);

    QCOMPARE(shown_rows(song_list()),
             expected_rows(*singer, static_cast<std::size_t>(shown), end_row.toUtf8().constData(),
                           m_service->hosts()));
}

// Each step double-clicks the end row and gives the number of songs then
// listed and the new end row. A later page of a single song is listed too.
void MainWindowTest::doubleClickOnLoadMoreAppendsNextPage_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QStringList>("end_rows");

    const QString more = QString::fromUtf8(kLoadMore);
    const QString no_more = QString::fromUtf8(kNoMoreSongs);
    // With 19 songs, the first double-click shows 16, the second 19 and still kLoadMore after a
    // short page of 3, and only the third, getting an empty page, turns the end row into
    // kNoMoreSongs.
    QTest::newRow("pages of 8, 8, 3")
        << 19 << QList<int>{16, 19, 19} << QStringList{more, more, no_more};
    // With 9 songs, the page of one song keeps kLoadMore, and the next, empty page ends the list.
    QTest::newRow("pages of 8, 1") << 9 << QList<int>{9, 9} << QStringList{more, no_more};
    QTest::newRow("one full page") << 8 << QList<int>{8} << QStringList{no_more};
}

void MainWindowTest::doubleClickOnLoadMoreAppendsNextPage() {
    QFETCH(int, songs);
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, end_rows);
    const demo::SampleSinger* singer = singer_with_songs(static_cast<std::size_t>(songs));
    QVERIFY(singer != nullptr);
    query(*singer);

    QTableView& list = song_list();
    for (qsizetype step = 0; step < shown.size(); ++step) {
        // The last row is the end row, so each step double-clicks it.
        double_click_at(list, row_point(list, row_count(list) - 1));
        QCOMPARE(shown_rows(list),
                 expected_rows(*singer, static_cast<std::size_t>(shown[step]),
                               end_rows[step].toUtf8().constData(), m_service->hosts()));
    }
}

void MainWindowTest::doubleClickElsewhereChangesNothing_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("row"); // -1: the empty space below the rows

    // Row 2 of 19 songs is a song row, and row 3 of 3 songs is the kNoSongs end row, which offers
    // nothing to load.
    QTest::newRow("song row") << 19 << 2;
    QTest::newRow("end row without more songs") << 3 << 3;
    QTest::newRow("below the rows") << 3 << -1;
}

void MainWindowTest::doubleClickElsewhereChangesNothing() {
    QFETCH(int, songs);
    QFETCH(int, row);
    const demo::SampleSinger* singer = singer_with_songs(static_cast<std::size_t>(songs));
    QVERIFY(singer != nullptr);
    query(*singer);
    QTableView& list = song_list();
    const Rows before = shown_rows(list);

    // Row -1 maps to the empty space below the last row.
    double_click_at(list, row < 0 ? below_rows_point(list) : row_point(list, row));

    QCOMPARE(shown_rows(list), before);
}

// Paging goes on for the singer of the query whose songs are listed,
// whatever the address box holds by then: a new singer needs a new query.
void MainWindowTest::pagingContinuesTheQueriedSinger_data() {
    QTest::addColumn<QString>("box_text");

    // A singer with 9 songs stands apart from the queried one with 19, so a page from the wrong
    // singer would show.
    const demo::SampleSinger* other = singer_with_songs(9);
    QVERIFY(other != nullptr);
    QTest::newRow("another singer") << homepage_address(other->uid);
    QTest::newRow("emptied") << QString();
    // An address holding "id=" but no "uid=" yields no uid under the uid rule.
    QTest::newRow("changed to no address") << QStringLiteral("http://127.0.0.1/personal?id=");
}

void MainWindowTest::pagingContinuesTheQueriedSinger() {
    QFETCH(QString, box_text);
    const demo::SampleSinger* singer = singer_with_songs(19);
    QVERIFY(singer != nullptr);
    query(*singer);
    auto* address_box = find_control<QLineEdit>(*m_window, "编辑框1");
    // The box is cleared and typed into so that it no longer names the listed singer.
    address_box->clear();
    QTest::keyClicks(address_box, box_text);

    QTableView& list = song_list();
    double_click_at(list, row_point(list, row_count(list) - 1));

    // Expects the second page of the first singer, and its card unchanged, since paging does not
    // query the homepage again.
    QCOMPARE(shown_rows(list),
             expected_rows(*singer, 2 * kPageSize, kLoadMore, m_service->hosts()));
    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(*singer)));
}

// A page that could not be had leaves "加载更多", and asking again asks for
// that same page.
void MainWindowTest::failedPageIsOfferedAgain() {
    const demo::SampleSinger* singer = singer_with_songs(19);
    QVERIFY(singer != nullptr);
    // A service of its own, because this test stops it and the shared one must keep serving later
    // tests.
    LoopbackService service;
    QVERIFY(service.running());
    const ServiceHosts hosts = service.hosts();
    MainWindow window(hosts);
    window.show();
    query_homepage(window, homepage_address(singer->uid));
    // stop keeps the port bound, so the window's requests are refused at the same host instead of
    // reaching some other program.
    QVERIFY2(service.stop(), "the stopped service's port could not be kept");
    auto& list = *find_control<QTableView>(window, "超级列表框1");
    const auto& status = *find_control<QLabel>(window, "标签5");
    const Rows offered_again = expected_rows(*singer, kPageSize, kLoadMore, hosts);
    // The expected status names page 2 and the CGI host that could not be reached.
    const QString page_2_failed =
        QStringLiteral("加载第 2 页失败：无法连接 ") + QString::fromStdString(hosts.cgi_host);

    // Asks for page 2, which fails; the first page and its kLoadMore end row stay.
    double_click_at(list, row_point(list, row_count(list) - 1));
    QCOMPARE(shown_rows(list), offered_again);
    QCOMPARE(status.text(), page_2_failed);

    // Asking again with Return reports page 2 again, so a failed page does not advance the page
    // count.
    QTest::keyClick(&list, Qt::Key_Return);
    QVERIFY(wait_until_settled(window));
    QCOMPARE(shown_rows(list), offered_again);
    QCOMPARE(status.text(), page_2_failed);
}

void MainWindowTest::failedQueryShowsEmptyCard_data() {
    QTest::addColumn<bool>("queried_before");
    QTest::addColumn<bool>("service_stopped");
    QTest::addColumn<QString>("uid");

    // Two rows use a uid the service knows, so only the stopped service can make them fail.
    const QString known = QString::fromStdString(demo::sample_singers().front().uid);
    QTest::newRow("nothing listens on the port") << false << true << known;
    QTest::newRow("service stopped after a query") << true << true << known;
    QTest::newRow("singer unknown to the service") << true << false << QStringLiteral("nobody");
}

void MainWindowTest::failedQueryShowsEmptyCard() {
    QFETCH(bool, queried_before);
    QFETCH(bool, service_stopped);
    QFETCH(QString, uid);
    LoopbackService service;
    QVERIFY(service.running());
    MainWindow window(service.hosts());
    window.show();
    if (queried_before) {
        // A successful query comes first, so the failed one must clear an avatar that was shown.
        query_homepage(window, homepage_address(demo::sample_singers().front().uid));
        QVERIFY(!find_control<QLabel>(window, "图片框1")->pixmap().isNull());
    }
    if (service_stopped) {
        QVERIFY2(service.stop(), "the stopped service's port could not be kept");
    }

    query_homepage(window, homepage_address(uid.toStdString()));

    // A failed query leaves kEmptyCard, no avatar, and the list holding only the kNoSongs end row.
    QCOMPARE(find_control<QLabel>(window, "标签2")->text(), QString::fromUtf8(kEmptyCard));
    QVERIFY(find_control<QLabel>(window, "图片框1")->pixmap().isNull());
    QCOMPARE(shown_rows(*find_control<QTableView>(window, "超级列表框1")), Rows{end_row(kNoSongs)});
}

void MainWindowTest::queryRemovesOldRows() {
    const demo::SampleSinger* many = singer_with_songs(19);
    const demo::SampleSinger* few = singer_with_songs(3);
    QVERIFY(many != nullptr && few != nullptr);
    query(*many);
    QTableView& list = song_list();
    // After this the list holds 16 song rows and the end row.
    double_click_at(list, row_point(list, row_count(list) - 1));

    query(*few);

    // The 17 rows of the first singer give way to the 3 of the second.
    QCOMPARE(shown_rows(list), expected_rows(*few, 3, kNoSongs, m_service->hosts()));
    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(*few)));
}

// Paging after a new query starts again at the second page, even for the
// singer already paged through.
void MainWindowTest::queryStartsPagingAfresh() {
    const demo::SampleSinger* singer = singer_with_songs(19);
    QVERIFY(singer != nullptr);
    query(*singer);
    QTableView& list = song_list();
    double_click_at(list, row_point(list, row_count(list) - 1));
    // Two pages of 8 plus the end row: 17 rows.
    QCOMPARE(row_count(list), 2 * kPageSize + 1);

    query(*singer);
    double_click_at(list, row_point(list, row_count(list) - 1));

    // Without paging starting afresh, this double-click would fetch the third page and show all 19
    // songs.
    QCOMPARE(shown_rows(list),
             expected_rows(*singer, 2 * kPageSize, kLoadMore, m_service->hosts()));
}

// The typed address reaches the service through the uid rule; the rule's own
// cases are in the table of uidIsTheRestOfTheLineAfterUid.
void MainWindowTest::uidIsTakenFromTheAddress() {
    const demo::SampleSinger* singer = singer_with_songs(3);
    QVERIFY(singer != nullptr);

    // The marker is written "UID=", which the rule matches in any letter case.
    query_homepage(*m_window, QStringLiteral("http://127.0.0.1/personal?UID=") +
                                  QString::fromStdString(singer->uid));

    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(*singer)));
    // 3 songs and the end row make 4 rows.
    QCOMPARE(row_count(song_list()), 4);
}

// The uid is the rest of the address's line after its first "uid=", in any letter case.
void MainWindowTest::uidIsTheRestOfTheLineAfterUid_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("uid");

    // Whatever follows the uid on the line stays in it, "&g_f=x" included.
    QTest::newRow("trailing parameters")
        << QByteArray("http://h/personal?uid=abc&g_f=x") << QByteArray("abc&g_f=x");
    // "share_uid=" holds "uid=", so the search finds the uid inside it.
    QTest::newRow("inside share_uid=")
        << QByteArray("http://h/play?s=x&share_uid=abc") << QByteArray("abc");
    QTest::newRow("upper case") << QByteArray("http://h/personal?UID=abc") << QByteArray("abc");
    QTest::newRow("empty address") << QByteArray() << QByteArray();
    QTest::newRow("no uid=") << QByteArray("http://h/personal?id=abc") << QByteArray();
    // Only the first "uid=" counts, so the rest of the line, second marker included, becomes the
    // uid.
    QTest::newRow("first occurrence")
        << QByteArray("http://h/play?share_uid=zz&uid=abc") << QByteArray("zz&uid=abc");
    // The line feed ends the uid, so the second line's "uid=def" is never looked at.
    QTest::newRow("line feed ends it") << QByteArray("?uid=abc\nuid=def") << QByteArray("abc");
}

void MainWindowTest::uidIsTheRestOfTheLineAfterUid() {
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, uid);

    // The rule works on the address's raw bytes.
    QCOMPARE(QByteArray::fromStdString(uid_from_address(address.toStdString())), uid);
}

// White space around the typed text goes, ASCII and full-width (local text),
// and letters and digits alone are a uid by themselves.
void MainWindowTest::typedAddressIsTrimmedOrABareUid_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("uid");

    QTest::newRow("spaces around")
        << QByteArray("  http://h/personal?uid=abc  ") << QByteArray("abc");
    // Trimming goes on through a mix of full-width pairs and ASCII spaces at the end until neither
    // is left.
    QTest::newRow("full-width spaces around")
        << QByteArray("\xA1\xA1http://h/personal?uid=abc\xA1\xA1 ") << QByteArray("abc");
    QTest::newRow("tab and line break")
        << QByteArray("\thttp://h/personal?uid=abc\r\n") << QByteArray("abc");
    // Letters and digits alone pass through whole as the uid.
    QTest::newRow("bare uid") << QByteArray("5f3a9c1e7b2d4a60") << QByteArray("5f3a9c1e7b2d4a60");
    QTest::newRow("bare uid with spaces") << QByteArray(" Ab12\xA1\xA1") << QByteArray("Ab12");
    // Text that is neither an address holding "uid=" nor letters and digits alone gives no uid.
    QTest::newRow("a slash is no bare uid") << QByteArray("ab/12") << QByteArray();
    QTest::newRow("a question mark is no bare uid") << QByteArray("ab?12") << QByteArray();
    QTest::newRow("an equals sign is no bare uid") << QByteArray("ab=12") << QByteArray();
    QTest::newRow("a space inside is no bare uid") << QByteArray("ab 12") << QByteArray();
    // Nothing is left after trimming, so there is no uid.
    QTest::newRow("only spaces") << QByteArray(" \xA1\xA1 ") << QByteArray();
    // A Chinese character whose second byte is A1 stays whole: only a pair
    // standing on its own at either end is a full-width space.
    QTest::newRow("character ending in A1 before the end")
        << QByteArray("?uid=ab\xB0\xA1") << QByteArray("ab\xB0\xA1");
}

void MainWindowTest::typedAddressIsTrimmedOrABareUid() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, uid);

    QCOMPARE(QByteArray::fromStdString(uid_from_address(typed.toStdString())), uid);
}

// What a user pastes or types reaches the service as the singer's uid.
void MainWindowTest::typedInputFindsTheSinger_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QString>("after");

    // U+3000 is the Unicode form of the full-width space.
    const QString full_width_space(QChar(0x3000));
    QTest::newRow("address with spaces") << QStringLiteral("  ") << false << QStringLiteral(" ");
    QTest::newRow("address with full-width spaces")
        << full_width_space << false << full_width_space + full_width_space;
    QTest::newRow("bare uid") << QString() << true << QString();
    // A bare uid is found even with an ASCII space before it and a full-width one after.
    QTest::newRow("bare uid with spaces") << QStringLiteral(" ") << true << full_width_space;
    QTest::newRow("uid followed by &x=1") << QString() << false << QStringLiteral("&x=1");
}

void MainWindowTest::typedInputFindsTheSinger() {
    QFETCH(QString, before);
    QFETCH(bool, bare);
    QFETCH(QString, after);
    const demo::SampleSinger* singer = singer_with_songs(3);
    QVERIFY(singer != nullptr);
    const QString uid = QString::fromStdString(singer->uid);

    // Pasted, as such text comes in: keys cannot type a full-width space.
    find_control<QLineEdit>(*m_window, "编辑框1")
        ->setText(before + (bare ? uid : homepage_address(singer->uid)) + after);
    // Clicking 按钮1 runs the query, and wait_until_settled waits for it to finish.
    QTest::mouseClick(find_control<QPushButton>(*m_window, "按钮1"), Qt::LeftButton);
    QVERIFY(wait_until_settled(*m_window));

    // An empty status means no error was reported along the way.
    QCOMPARE(find_control<QLabel>(*m_window, "标签5")->text(), QString());
    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(*singer)));
    QCOMPARE(shown_rows(song_list()), expected_rows(*singer, 3, kNoSongs, m_service->hosts()));
}

void MainWindowTest::answerIsUnwrappedFromItsEnvelope_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("json"); // local bytes

    // The envelope is callback_0( … ) around the JSON, and only the JSON comes back.
    const QByteArray wrapped(R"(callback_0({"a":"b"}))");
    QTest::newRow("wrapped") << wrapped << QByteArray(R"({"a":"b"})");
    // Anything after the closing parenthesis, ";" or a line feed, makes the body not an envelope,
    // and nothing comes back.
    QTest::newRow("followed by ;") << wrapped + ";" << QByteArray();
    QTest::newRow("followed by a line feed") << wrapped + "\n" << QByteArray();
    // The byte FF cannot stand in UTF-8, so the whole answer is refused.
    QTest::newRow("not UTF-8") << QByteArray("callback_0({\"a\":\"\xFF\"})") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Text ends at the zero byte, so "rest" never counts and the envelope closes just before it.
    QTest::newRow("zero byte ends the text")
        << QByteArray(R"(callback_0({"a":1}))") + '\0' + "rest" << QByteArray(R"({"a":1})");
    // A character outside the basic plane converts to the local code page rather than making the
    // answer fail.
    QTest::newRow("nickname with an emoji")
        << QByteArray("callback_0({\"nickname\":\"\xE4\xBD\xA0\xF0\x9F\x98\x80\"})")
        << QByteArray("{\"nickname\":\"\xC4\xE3\x94\x39\xFC\x36\"}");
}

void MainWindowTest::answerIsUnwrappedFromItsEnvelope() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, json);

    // The result is local bytes, compared as hex.
    QCOMPARE(hex(unwrap_homepage_answer(bytes_of(body))), hex(json.toStdString()));
}

void MainWindowTest::profileCardIsPickedByMarkers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("card"); // UTF-8

    QTest::newRow("full card") << QByteArray(kProfile) << QByteArray(kProfileCard);
    // Text values run to their closing quote and show with their escapes resolved.
    QTest::newRow("escaped quote in the nickname")
        << edited(kProfile, "Nick", R"(Ni\"ck)") << edited(kProfileCard, "Nick", R"(Ni"ck)");
    // Each text field of the card is checked with an escaped quote, so none stops at the quote
    // inside its value.
    QTest::newRow("escaped quote in the level name")
        << edited(kProfile, "Star", R"(St\"ar)") << edited(kProfileCard, "Star", R"(St"ar)");
    QTest::newRow("escaped quote in the uid")
        << edited(kProfile, R"("u1")", R"("u\"1")") << edited(kProfileCard, "UID:u1", R"(UID:u"1)");
    // An escaped backslash before the closing quote leaves one backslash, and the quote still
    // closes the value.
    QTest::newRow("backslash at the end of the nickname")
        << edited(kProfile, "Nick", R"(Nick\\)") << edited(kProfileCard, "Nick", R"(Nick\)");
    // A surrogate pair joins into one character outside the basic plane.
    QTest::newRow("unicode escapes with a surrogate pair")
        << edited(kProfile, "Nick", R"(\u5c0f\u9c7c\ud83d\udc1f)")
        << edited(kProfileCard, "Nick", "小鱼\U0001F41F");
    QTest::newRow("escaped slash")
        << edited(kProfile, "Star", R"(A\/B)") << edited(kProfileCard, "Star", "A/B");
    // Line breaks and tabs show as spaces.
    QTest::newRow("line break and tab as spaces")
        << edited(kProfile, "Nick", R"(Ni\nck\t!)") << edited(kProfileCard, "Nick", "Ni ck !");
    // The nickname's value ends at its own closing quote even when another key stands between it
    // and sCityId.
    QTest::newRow("nickname ends at its quote though sCityId comes later")
        << edited(kProfile, R"("Nick","sCityId")", R"("Nick","x":"y","sCityId")")
        << QByteArray(kProfileCard);
    // A missing key leaves its label with an empty value; the other fields stay.
    QTest::newRow("missing key") << edited(kProfile, R"("follower":12,)", "")
                                 << edited(kProfileCard, "粉丝:12", "粉丝:");
    // Keys are matched in any letter case.
    QTest::newRow("markers in other letter case")
        << QByteArray(R"({"DATA":{"KGE_UID":"u1","NickName":"Nick","SCITYID":"1",)"
                      R"("Info":{"AGE":23,"x":"y","Level":7,"LEVELNAME":"Star"},)"
                      R"("Follower":12,"FOLLOWING":34,"z":0}})")
        << QByteArray(kProfileCard);
    // An empty answer gives kEmptyCard.
    QTest::newRow("empty answer") << QByteArray() << QByteArray(kEmptyCard);
}

void MainWindowTest::profileCardIsPickedByMarkers() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, card);

    // The expected card is turned from UTF-8 into the local code page before the byte comparison.
    QCOMPARE(hex(profile_card_text(answer.toStdString())), hex(utf8_to_local(card.toStdString())));
}

void MainWindowTest::enterInAddressBoxRunsQuery() {
    const demo::SampleSinger* singer = singer_with_songs(8);
    QVERIFY(singer != nullptr);
    auto* address_box = find_control<QLineEdit>(*m_window, "编辑框1");

    QTest::keyClicks(address_box, homepage_address(singer->uid));
    // Return in the address box runs the query as the button does.
    QTest::keyClick(address_box, Qt::Key_Return);
    QVERIFY(wait_until_settled(*m_window));

    QCOMPARE(hex(shown_text(card().text())), hex(expected_card(*singer)));
    // A full page of 8 songs and the end row make 9 rows.
    QCOMPARE(row_count(song_list()), kPageSize + 1);
}

// Clicks on song rows count, keyboard moves do not; the end row and the space
// below the rows hold no link and leave the song opened last in the box.
void MainWindowTest::clickCopiesTheRowsLinkIntoHiddenBox() {
    const demo::SampleSinger* singer = singer_with_songs(3);
    QVERIFY(singer != nullptr);
    query(*singer);
    QTableView& list = song_list();
    const auto* link_box = find_control<QLineEdit>(*m_window, "编辑框2");
    const Rows rows = shown_rows(list);

    // Clicking row 1 copies its link column into the hidden box.
    click_at(list, row_point(list, 1));
    QCOMPARE(link_box->text(), rows[1][2]);

    // Down moves the current row to 2 without opening it, so the box keeps row 1's link.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentIndex().row(), 2);
    QCOMPARE(link_box->text(), rows[1][2]);

    // Row 3 of 3 songs is the end row, which has no link to copy.
    click_at(list, row_point(list, 3));
    QCOMPARE(link_box->text(), rows[1][2]);

    click_at(list, row_point(list, 0));
    QCOMPARE(link_box->text(), rows[0][2]);
    // A click below the rows clears the selection but leaves the last opened link in the box.
    click_at(list, below_rows_point(list));
    QCOMPARE(link_box->text(), rows[0][2]);
    QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
}

// The song opens on the press, so a drag with the button held must not move
// the selection away from the row whose link was taken.
void MainWindowTest::dragKeepsTheOpenedRowSelected() {
    const demo::SampleSinger* singer = singer_with_songs(19);
    QVERIFY(singer != nullptr);
    query(*singer);
    QTableView& list = song_list();
    QWidget& viewport = *list.viewport();
    const QPoint pressed = row_point(list, 1);
    const QPoint dragged_to = row_point(list, 4);

    // The song opens on this press, on row 1.
    QTest::mousePress(&viewport, Qt::LeftButton, {}, pressed);
    // The move is built by hand so that it carries the held left button, as a real drag does.
    QMouseEvent move(QEvent::MouseMove, dragged_to, viewport.mapToGlobal(dragged_to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport, &move);
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, dragged_to);

    const QModelIndexList selected = list.selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front().row(), 1);
    // The link box still holds row 1's link after the drag.
    QCOMPARE(find_control<QLineEdit>(*m_window, "编辑框2")->text(), shown_rows(list).at(1).at(2));
}

// The list marks the song that is open, also after a new query lists it
// again; a list without it marks no row.
void MainWindowTest::openSongStaysSelectedAfterANewQuery_data() {
    QTest::addColumn<std::size_t>("second_query_songs");
    QTest::addColumn<int>("selected"); // -1: no row

    // The same singer lists the open song again at row 2; a singer with 9 other songs does not
    // list it.
    QTest::newRow("the same singer") << std::size_t{19} << 2;
    QTest::newRow("another singer") << std::size_t{9} << -1;
}

void MainWindowTest::openSongStaysSelectedAfterANewQuery() {
    QFETCH(std::size_t, second_query_songs);
    QFETCH(int, selected);
    const demo::SampleSinger* first = singer_with_songs(19);
    const demo::SampleSinger* second = singer_with_songs(second_query_songs);
    QVERIFY(first != nullptr && second != nullptr);
    query(*first);
    auto& list = static_cast<SongListView&>(song_list());
    click_at(list, row_point(list, 2));
    // Down moves the current row to 3, so a row marked after the new query comes from the open
    // song, not from the current row.
    QTest::keyClick(&list, Qt::Key_Down);

    query(*second);

    // The view's own current row and Qt's current index must agree.
    QCOMPARE(list.current_row(), selected);
    QCOMPARE(list.currentIndex().row(), selected);
}

// 访问量 tells which song it counts: the one opened last.
void MainWindowTest::playCountNamesTheOpenSong() {
    const demo::SampleSinger* singer = singer_with_songs(3);
    QVERIFY(singer != nullptr);
    query(*singer);
    QTableView& list = song_list();
    const auto& count = *find_control<QLabel>(*m_window, "标签3");

    click_at(list, row_point(list, 1));
    // The title has its JSON escapes resolved, as in the list.
    const QString counted =
        QStringLiteral("最近打开的歌曲《%1》的播放量")
            .arg(QString::fromStdString(json_unescaped(singer->songs[1].title)));
    // Both the tool tip and the accessible description carry the same text.
    QCOMPARE(count.toolTip(), counted);
    QCOMPARE(count.accessibleDescription(), counted);

    click_at(list, row_point(list, 0));
    // Opening another song changes the text away from the first song's title.
    QVERIFY(count.toolTip() != counted);
}

void MainWindowTest::pictureBoxShowsOnlyWebPicturesOfSaneSize_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");

    // The noisy PNG is the one cut in half, so the cut removes pixel data rather than only the
    // file's end.
    const QByteArray png = noisy_png();
    QTest::newRow("PNG") << png << true;
    QTest::newRow("JPEG") << sample_picture("jpeg") << true;
    QTest::newRow("GIF") << kOnePixelGif << true;
    QTest::newRow("WebP") << sample_picture("webp") << true;
    // The side limit is inclusive: kMaxPictureSide passes and one pixel more is refused.
    QTest::newRow("widest allowed") << sample_picture("png", {kMaxPictureSide, 1}) << true;
    QTest::newRow("one pixel too wide") << sample_picture("png", {kMaxPictureSide + 1, 1}) << false;
    // Only the header claims the size; its checksum is valid, so the size alone makes it refused.
    QTest::newRow("header claims huge size") << png_claiming_size(100000, 100000) << false;
    QTest::newRow("truncated PNG") << png.left(png.size() / 2) << false;
    // BMP is refused though Qt can read it.
    QTest::newRow("BMP, not served on the web") << sample_picture("bmp") << false;
    QTest::newRow("not a picture") << QByteArray("<html>not found</html>") << false;
    QTest::newRow("no bytes") << QByteArray() << false;
}

// Whatever is refused also takes away the picture shown before.
void MainWindowTest::pictureBoxShowsOnlyWebPicturesOfSaneSize() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QLabel box;
    // A good picture is shown first, so a refused one has to clear it.
    show_picture(&box, decode_picture(bytes_of(sample_picture("png"))));
    QVERIFY(!box.pixmap().isNull());

    show_picture(&box, decode_picture(bytes_of(bytes)));

    QCOMPARE(!box.pixmap().isNull(), shown);
}

void MainWindowTest::closingTheWindowSignalsTheEnd() {
    // The spy counts emissions from this point; closing must emit closed exactly once.
    QSignalSpy closed(m_window.get(), &MainWindow::closed);
    m_window->close();
    QCOMPARE(closed.count(), 1);
}

// QTEST_MAIN makes the application object and main, and the moc include supplies the meta-object
// code for the Q_OBJECT class in this file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
