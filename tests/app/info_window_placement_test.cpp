#include "app/info_window/info_window_placement.h"

#include <QtTest>

using namespace velluno;

namespace {

// The windows as drawn, frames included.
constexpr QSize kMainWindow{449, 446};
constexpr QSize kInfoWindow{343, 446};
// 460 pixels from edge to edge leave this much between the two windows.
constexpr int kGap = 460 - 449;

} // namespace

class InfoWindowPlacementTest final : public QObject {
    Q_OBJECT

private slots:
    void placesBesideTheMainWindowWithinTheScreen_data();
    void placesBesideTheMainWindowWithinTheScreen();
};

void InfoWindowPlacementTest::placesBesideTheMainWindowWithinTheScreen_data() {
    QTest::addColumn<QRect>("area");         // available area of the main window's screen
    QTest::addColumn<QPoint>("main_window"); // its outer top-left corner
    QTest::addColumn<QPoint>("expected");

    const QRect full_hd(0, 0, 1920, 1040);
    // 1280 × 800 at QT_SCALE_FACTOR=2, less a 30-pixel panel.
    const QRect scaled(0, 0, 640, 385);
    const QRect second_screen(1920, 0, 1280, 1024);
    const QRect below_panel(0, 40, 1366, 728);

    QTest::newRow("room on the right") << full_hd << QPoint(50, 50) << QPoint(510, 50);
    QTest::newRow("right edge exactly reached")
        << full_hd << QPoint(1920 - 460 - 343, 50) << QPoint(1920 - 343, 50);
    QTest::newRow("one pixel short on the right: left side")
        << full_hd << QPoint(1920 - 460 - 342, 50) << QPoint(1920 - 460 - 342 - kGap - 343, 50);
    QTest::newRow("near the right edge: left side")
        << full_hd << QPoint(1400, 100) << QPoint(1400 - kGap - 343, 100);
    QTest::newRow("on a second screen to the right")
        << second_screen << QPoint(1970, 50) << QPoint(2430, 50);
    QTest::newRow("second screen, near its right edge")
        << second_screen << QPoint(2700, 50) << QPoint(2700 - kGap - 343, 50);
    QTest::newRow("below a top panel") << below_panel << QPoint(100, 40) << QPoint(560, 40);
    QTest::newRow("too low: moved up into the area")
        << below_panel << QPoint(100, 500) << QPoint(560, 40 + 728 - 446);
    QTest::newRow("too low near the right edge: left side, moved up")
        << below_panel << QPoint(1000, 500) << QPoint(1000 - kGap - 343, 40 + 728 - 446);
    QTest::newRow("neither side fits across: right edge of the area")
        << QRect(0, 0, 1000, 1040) << QPoint(300, 50) << QPoint(1000 - 343, 50);
    QTest::newRow("scaled screen: at its right edge, lower than the window: at its top")
        << scaled << QPoint(0, 0) << QPoint(640 - 343, 0);
    QTest::newRow("area smaller than the window: its top-left corner")
        << QRect(10, 20, 300, 300) << QPoint(100, 100) << QPoint(10, 20);
    QTest::newRow("main window partly off the left edge")
        << full_hd << QPoint(-300, 50) << QPoint(160, 50);
    QTest::newRow("main window above the area") << below_panel << QPoint(100, 0) << QPoint(560, 40);
}

void InfoWindowPlacementTest::placesBesideTheMainWindowWithinTheScreen() {
    QFETCH(QRect, area);
    QFETCH(QPoint, main_window);
    QFETCH(QPoint, expected);

    const QPoint place = info_window_place(QRect(main_window, kMainWindow), kInfoWindow, area);

    QCOMPARE(place, expected);
    if (area.width() >= kInfoWindow.width() && area.height() >= kInfoWindow.height()) {
        QVERIFY(area.contains(QRect(place, kInfoWindow)));
    }
}

QTEST_MAIN(InfoWindowPlacementTest)
#include "info_window_placement_test.moc"
