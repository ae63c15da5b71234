// The program's whole flow against the stand-in service, as a user takes it:
// query, next page, open a song, poll, play inside the program to the
// recording's end, play in the browser. Run under strace by no_write_check.py,
// which looks at what the flow made the system do; this program checks that
// each step took place.

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "tests/app/app_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace velluno;
using namespace velluno::test;

namespace {

constexpr std::size_t kManySongs = 19;
constexpr int kFirstPageRows = 9;   // eight songs and the end row
constexpr int kSecondPageRows = 17; // sixteen songs and the end row
constexpr auto kPlayCountCaption = "访问量：";
// Generous: strace and the sanitizers slow every step.
constexpr int kWaitMs = 60000;

bool shows_play_count(const QLabel& label) {
    bool is_number = false;
    label.text().mid(QString::fromUtf8(kPlayCountCaption).size()).toInt(&is_number);
    return is_number;
}

bool has_played_to_its_end(const QMediaPlayer* player) {
    return player != nullptr && player->mediaStatus() == QMediaPlayer::EndOfMedia;
}

} // namespace

class WholeFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void queryPageOpenPollAndPlay();
};

void WholeFlowTest::queryPageOpenPollAndPlay() {
    LoopbackService service;
    QVERIFY2(service.running(), "the stand-in service did not start");
    MainWindow window(service.hosts());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto& list = *find_control<QTableView>(window, "超级列表框1");
    // The first click on a row, also the first half of a double-click on the
    // end row, opens the info window behind its notice.
    const NoticeAnswerer notice_answerer;

    query_homepage(window, homepage_address(singer_with_songs(kManySongs)->uid));
    QCOMPARE(row_count(list), kFirstPageRows);
    double_click_at(list, row_point(list, kFirstPageRows - 1));
    QCOMPARE(row_count(list), kSecondPageRows);

    click_at(list, row_point(list, 0));
    InfoWindow* info = open_info_window();
    QVERIFY(info != nullptr);
    QVERIFY(info->name_label()->text().size() > 3);

    QTest::mouseClick(find_control<QPushButton>(window, "按钮2"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(shows_play_count(*find_control<QLabel>(window, "标签3")), kWaitMs);
    QTest::mouseClick(find_control<QPushButton>(window, "按钮3"), Qt::LeftButton);

    // The recording plays to its end.
    QTest::mouseClick(info->play_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(has_played_to_its_end(info->findChild<QMediaPlayer*>()), kWaitMs);
    QTest::mouseClick(info->browser_button(), Qt::LeftButton);

    info->close();
}

QTEST_MAIN(WholeFlowTest)
#include "whole_flow_test.moc"
