// The play count's chart: what it draws and says for a series of ticks, its
// export, and how polling starts its series anew.

#include "app/main_window/main_window.h"
#include "app/main_window/play_count_chart.h"
#include "app/main_window/play_count_csv.h"
#include "app/main_window/play_count_series.h"
#include "tests/app/app_test_support.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXYSeries>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>

namespace velluno::test {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kPollWaitMs = 20000;
constexpr std::size_t kManySongs = 19;
// Stands for a failed tick in the tables.
constexpr qint64 kFailed = -1;
constexpr auto kNoCountYet = "还没有播放量";

// The chart's runs between gaps as their counts, left to right.
using Runs = QList<QList<qint64>>;

struct Tick {
    int second;
    qint64 count;
};

PlayCountSeries series_of(const QList<Tick>& ticks, const QDateTime& started_at = {}) {
    PlayCountSeries series;
    series.start(started_at);
    for (const Tick& tick : ticks) {
        // Each tick is added at `second` whole seconds after the start, in the order given, so a
        // count of kFailed becomes a failure and any other value a count; an omitted `started_at`
        // passes a default-constructed QDateTime to start().
        const milliseconds at = seconds{tick.second};
        if (tick.count == kFailed) {
            series.add_failure(at);
        } else {
            series.add_count(at, tick.count);
        }
    }
    return series;
}

// One tick a second from the first second on.
QList<Tick> every_second(const QList<qint64>& counts) {
    // Tick i goes at second i + 1, so {5, kFailed, 7} becomes ticks at seconds 1, 2 and 3, leaving
    // a one-second span between neighbours for the rate rows below.
    QList<Tick> ticks;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        ticks.append({static_cast<int>(i) + 1, counts[i]});
    }
    return ticks;
}

QChartView& chart_view(const QWidget& chart) {
    return *find_control<QChartView>(chart, "播放量走势");
}

// What the chart draws: each line, and each dot, as one run.
Runs drawn_runs(const QWidget& chart) {
    // A scatter series is split into one-point runs, so a lone dot between gaps counts as a run of
    // its own; empty line series are skipped, which also keeps `left[0]` in the sort valid.
    QList<QList<QPointF>> runs;
    for (QAbstractSeries* series : chart_view(chart).chart()->series()) {
        // The cast presumes every series the chart holds is an XY series.
        const QList<QPointF> points = static_cast<QXYSeries*>(series)->points();
        if (series->type() == QAbstractSeries::SeriesTypeScatter) {
            for (const QPointF& point : points) {
                runs.append({point});
            }
        } else if (!points.isEmpty()) {
            runs.append(points);
        }
    }
    // Runs are ordered by their first x so the comparison does not depend on the order the chart
    // added its series; each y is cast back to qint64, which stays exact for the counts past 2^31
    // here because a double holds integers that size exactly.
    std::sort(runs.begin(), runs.end(),
              [](const auto& left, const auto& right) { return left[0].x() < right[0].x(); });
    Runs counts;
    for (const QList<QPointF>& run : runs) {
        QList<qint64> ys;
        for (const QPointF& point : run) {
            ys.append(static_cast<qint64>(point.y()));
        }
        counts.append(ys);
    }
    return counts;
}

// Answers the save dialog that comes while it lives with `path`.
class SaveDialogAnswerer final : public QObject {
public:
    explicit SaveDialogAnswerer(QString path) : m_path(std::move(path)) {
        // The timer fires every 10 ms, including inside the modal dialog's own event loop; once
        // the active modal widget is a QFileDialog it is given `m_path` and accepted, so a click
        // that opens the dialog returns without a person answering.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                m_answered = true;
                dialog->selectFile(m_path);
                // Calling through QDialog reaches the virtual accept() even where QFileDialog's
                // override is not public, since C++ checks access on the static type.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        m_timer.start(10);
    }
    bool answered() const { return m_answered; }

private:
    QString m_path;
    QTimer m_timer;
    bool m_answered = false;
};

} // namespace
} // namespace velluno::test

// Declared before the first table names the type.
Q_DECLARE_METATYPE(velluno::test::Tick)

namespace velluno::test {

// The first tests build a PlayCountChart on its own; the last three build a whole MainWindow
// against a LoopbackService kept in the members below.
class PlayCountChartTest final : public QObject {
    Q_OBJECT

private slots:
    void chartShowsTheTicks_data();
    void chartShowsTheTicks();
    void longSeriesIsDrawnAsEachColumnsExtremes();
    void csvHoldsEveryTick();
    void failedSaveLeavesNothing_data();
    void failedSaveLeavesNothing();
    void exportSavesWhereTheUserChose();
    void failedExportSaysWhy();

    void chartComesBelowTheStatusLineOnStart();
    void restartStartsANewSeries();
    void anotherSongStartsANewSeries();

    void cleanup();

private:
    void start_polling_song(int row);
    PlayCountChart& window_chart() const;

    // Kept in members rather than locals so cleanup() destroys them after every test, even one
    // that stops at a failed check.
    std::unique_ptr<LoopbackService> m_service;
    std::unique_ptr<MainWindow> m_window;
};

void PlayCountChartTest::chartShowsTheTicks_data() {
    QTest::addColumn<QList<Tick>>("ticks");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("description");
    QTest::addColumn<Runs>("runs");

    const auto row = [](const char* name, const QList<Tick>& ticks, const char* summary,
                        const char* description, const Runs& runs) {
        QTest::newRow(name) << ticks << QString::fromUtf8(summary) << QString::fromUtf8(description)
                            << runs;
    };
    // Seven ticks one second apart: 160 - 100 = +60 over 6 seconds, so 10 a second, or +600 a
    // minute.
    row("steady growth", every_second({100, 110, 120, 130, 140, 150, 160}),
        "160\u3000+60\u3000每分钟 +600", "最新播放量 160，比开始时 +60，每分钟 +600",
        {{100, 110, 120, 130, 140, 150, 160}});
    // Only the ticks at 120 s and 180 s fall within the last minute: 12,345 - 12,333 = 12 over 60
    // seconds gives +12, while the change since the start is 12,345 - 12,135 = +210.
    row("rate over the last minute only", {{1, 12135}, {120, 12333}, {180, 12345}},
        "12,345\u3000+210\u3000每分钟 +12", "最新播放量 12,345，比开始时 +210，每分钟 +12",
        {{12135, 12333, 12345}});
    // 4,000 more over 3 seconds is 4,000 / 3 × 60 = +80,000 a minute.
    row("a jump", every_second({1000, 1000, 1000, 5000}), "5,000\u3000+4,000\u3000每分钟 +80,000",
        "最新播放量 5,000，比开始时 +4,000，每分钟 +80,000", {{1000, 1000, 1000, 5000}});
    // The three failures leave a gap, so the runs are {10, 11} and {14}; the rate still spans
    // seconds 1 to 6, 4 / 5 × 60 = +48.
    row("failures in a row", every_second({10, 11, kFailed, kFailed, kFailed, 14}),
        "14\u3000+4\u3000每分钟 +48", "最新播放量 14，比开始时 +4，每分钟 +48", {{10, 11}, {14}});
    // -495 over 3 seconds gives -9,900 a minute, and the line keeps the drop rather than smoothing
    // it.
    row("a drop", every_second({500, 510, 3, 5}), "5\u3000-495\u3000每分钟 -9,900",
        "最新播放量 5，比开始时 -495，每分钟 -9,900", {{500, 510, 3, 5}});
    // 4,294,967,296 - 2,147,483,647 = 2,147,483,649 over 2 seconds, × 30 = 64,424,509,470 a
    // minute, which needs 64-bit counts.
    row("counts past 2^31", every_second({2147483647, 2147483700, 4294967296}),
        "4,294,967,296\u3000+2,147,483,649\u3000每分钟 +64,424,509,470",
        "最新播放量 4,294,967,296，比开始时 +2,147,483,649，每分钟 +64,424,509,470",
        {{2147483647, 2147483700, 4294967296}});
    // With a single tick there is no span to divide by, so the rate shows — instead of a number.
    row("a single tick", every_second({12345}), "12,345\u3000+0\u3000每分钟 —",
        "最新播放量 12,345，比开始时 +0，每分钟 —", {{12345}});
    // With no successful count the summary line is empty, the description falls back to
    // kNoCountYet, and nothing is drawn.
    row("only failures", every_second({kFailed, kFailed}), "", kNoCountYet, {});
    row("no tick yet", {}, "", kNoCountYet, {});
}

// The line above the chart and the chart's description say the same figures;
// a failed tick is a gap, never a zero, and a drop is drawn as it came.
void PlayCountChartTest::chartShowsTheTicks() {
    QFETCH(QList<Tick>, ticks);
    QFETCH(QString, summary);
    QFETCH(QString, description);
    QFETCH(Runs, runs);
    PlayCountChart chart;

    chart.show_series(series_of(ticks));

    QCOMPARE(find_control<QLabel>(chart, "走势概况")->text(), summary);
    QCOMPARE(chart_view(chart).accessibleDescription(), description);
    QCOMPARE(drawn_runs(chart), runs);
}

// A day of ticks: every tick is kept, at most two points a pixel column are
// drawn, and they are the column's least and greatest counts, a dip and a
// spike included. A column whose ticks all failed is a gap.
void PlayCountChartTest::longSeriesIsDrawnAsEachColumnsExtremes() {
    // The failed span is 3 × 86,400 / 400 = 648 seconds, three columns of 216 seconds, and it
    // begins at 43,200 = 200 × 216; every other tick is 1,000,000 + second except the dip to 7 and
    // the spike to 9,000,000.
    constexpr int kDay = 86400;
    constexpr int kColumns = 400;
    constexpr int kDipAt = 1000;
    constexpr int kSpikeAt = 50000;
    QList<Tick> ticks;
    for (int second = 1; second <= kDay; ++second) {
        const bool failed_column = second >= 43200 && second < 43200 + 3 * kDay / kColumns;
        qint64 count = 1'000'000 + second;
        count = second == kDipAt ? 7 : second == kSpikeAt ? 9'000'000 : count;
        ticks.append({second, failed_column ? kFailed : count});
    }
    const PlayCountSeries series = series_of(ticks);

    const std::vector<ChartRun> runs = reduce_to_columns(series.ticks(), seconds{kDay}, kColumns);

    QCOMPARE(series.ticks().size(), std::size_t{kDay});
    // Two runs means the failed columns split the line once and no zero bridges them.
    QCOMPARE(runs.size(), std::size_t{2});
    QList<double> counts;
    for (const ChartRun& run : runs) {
        for (const QPointF& point : run) {
            counts.append(point.y());
        }
    }
    QCOMPARE_LE(counts.size(), 2 * kColumns);
    QVERIFY(counts.contains(7.0));
    QVERIFY(counts.contains(9'000'000.0));
    QVERIFY(!counts.contains(0.0));
}

void PlayCountChartTest::csvHoldsEveryTick() {
    // Ticks at 1, 2 and 3 seconds after noon at UTC+8 give the timestamps below; the failed tick
    // keeps its row with an empty count, and 12345678901 checks a count wider than 32 bits.
    const QDateTime started(QDate(2024, 5, 1), QTime(12, 0), QTimeZone(8 * 3600));

    const QByteArray csv =
        play_count_csv(series_of({{1, 100}, {2, kFailed}, {3, 12345678901}}, started));

    QCOMPARE(csv, QByteArray("time,play_count\r\n"
                             "2024-05-01T12:00:01.000+08:00,100\r\n"
                             "2024-05-01T12:00:02.000+08:00,\r\n"
                             "2024-05-01T12:00:03.000+08:00,12345678901\r\n"));
}

void PlayCountChartTest::failedSaveLeavesNothing_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/series.csv");
    QTest::newRow("under a file") << QStringLiteral("file.txt/series.csv");
    QTest::newRow("onto a folder") << QStringLiteral("folder");
}

// The directory holds an empty file.txt and an empty folder before each save, so each path in the
// table cannot be written.
void PlayCountChartTest::failedSaveLeavesNothing() {
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    const std::optional<QString> why =
        save_whole_file(dir.filePath(path), QByteArrayLiteral("time,play_count\r\n"));

    QVERIFY(why.has_value());
    QVERIFY(!why->isEmpty());
    // Hidden entries are listed too, so a file left behind by the failed save would show here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{QStringLiteral("file.txt"), QStringLiteral("folder")}));
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void PlayCountChartTest::exportSavesWhereTheUserChose() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("走势.csv"));
    PlayCountChart chart;
    chart.show_series(series_of(every_second({5, kFailed, 7}), QDateTime::currentDateTime()));
    chart.show();
    // The answerer must exist before the click, because the click opens the modal save dialog and
    // only returns once that dialog closes.
    const SaveDialogAnswerer answerer(path);

    QTest::mouseClick(find_control<QPushButton>(chart, "导出走势"), Qt::LeftButton);

    QVERIFY(answerer.answered());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file is compared with a fresh export of the chart's series, and the file name
    // itself is not ASCII.
    QCOMPARE(saved.readAll(), play_count_csv(chart.series()));
}

void PlayCountChartTest::failedExportSaysWhy() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Writing under a regular file fails, which is what makes the export report an error.
    const QString path = dir.filePath(QStringLiteral("file.txt/走势.csv"));
    PlayCountChart chart;
    chart.show_series(series_of(every_second({5}), QDateTime::currentDateTime()));
    chart.show();
    const SaveDialogAnswerer answerer(path);
    // The notice answerer dismisses the message box the failed export raises, keeping its caption,
    // text and icon for the checks.
    const NoticeAnswerer notice;

    QTest::mouseClick(find_control<QPushButton>(chart, "导出走势"), Qt::LeftButton);

    QVERIFY(notice.answered());
    QCOMPARE(notice.caption(), QStringLiteral("导出失败"));
    // The text must start with 无法保存, the path and a full-width colon; the reason follows.
    QVERIFY2(notice.text().startsWith(QStringLiteral("无法保存 ") + path + QStringLiteral("：")),
             qPrintable(notice.text()));
    QCOMPARE(notice.icon(), QMessageBox::Warning);
    QVERIFY(!QFile::exists(path));
}

// The chart is hidden until the first 刷播放量, then takes room of its own
// below the status line: every other control keeps its place, and 导出… is a
// Tab stop.
void PlayCountChartTest::chartComesBelowTheStatusLineOnStart() {
    m_service = std::make_unique<LoopbackService>();
    m_window = std::make_unique<MainWindow>(m_service->hosts());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    PlayCountChart& chart = window_chart();
    QVERIFY(chart.isHidden());
    // Only the window's direct children are recorded, so the check is that each of them keeps its
    // geometry once the chart appears.
    QList<std::pair<QWidget*, QRect>> places;
    for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        places.append({control, control->geometry()});
    }
    const int height_before = m_window->height();

    start_polling_song(0);

    QVERIFY(chart.isVisible());
    for (const auto& [control, place] : places) {
        QCOMPARE(control->geometry(), place);
    }
    const auto& status_line = *find_control<QLabel>(*m_window, "标签5");
    QCOMPARE_GT(chart.geometry().top(), status_line.geometry().bottom());
    QCOMPARE_GT(m_window->height(), height_before);
    QVERIFY(m_window->rect().contains(chart.geometry()));
    auto* export_button = find_control<QPushButton>(chart, "导出走势");
    QWidget* stop = m_window.get();
    // The walk ends either on the export button or back at the window, so it stops even when the
    // button is not in the focus chain.
    do {
        stop = stop->nextInFocusChain();
    } while (stop != export_button && stop != m_window.get());
    QCOMPARE(stop, export_button);
    QVERIFY(export_button->focusPolicy() & Qt::TabFocus);
}

// 停止 keeps the series shown; the next 刷播放量 starts another.
void PlayCountChartTest::restartStartsANewSeries() {
    m_service = std::make_unique<LoopbackService>();
    m_window = std::make_unique<MainWindow>(m_service->hosts());
    m_window->show();
    start_polling_song(0);
    PlayCountChart& chart = window_chart();
    // At least two ticks are awaited so the kept series is not trivially empty when polling stops.
    QTRY_VERIFY_WITH_TIMEOUT(chart.series().ticks().size() >= 2, kPollWaitMs);

    // 按钮3 stops polling; the series taken just after must still be shown.
    QTest::mouseClick(find_control<QPushButton>(*m_window, "按钮3"), Qt::LeftButton);
    const PlayCountSeries kept = chart.series();
    QVERIFY(chart.isVisible());
    QCOMPARE_GE(kept.ticks().size(), std::size_t{2});

    // Pressing 按钮2 again must clear the ticks at once and start no earlier than the kept series
    // did.
    QTest::mouseClick(find_control<QPushButton>(*m_window, "按钮2"), Qt::LeftButton);

    QVERIFY(chart.series().ticks().empty());
    QCOMPARE_GE(chart.series().started_at(), kept.started_at());
    QTRY_VERIFY_WITH_TIMEOUT(chart.series().latest_count().has_value(), kPollWaitMs);
    // The new series' first count may not be below the last count the stopped series held.
    QCOMPARE_GE(*chart.series().first_count(), *kept.latest_count());
}

// The poll follows the song last opened, and the chart follows it with a
// series of that song's counts alone.
void PlayCountChartTest::anotherSongStartsANewSeries() {
    m_service = std::make_unique<LoopbackService>();
    m_window = std::make_unique<MainWindow>(m_service->hosts());
    m_window->show();
    const demo::SampleSinger& singer = *singer_with_songs(kManySongs);
    const qint64 second = singer.songs[4].play_num;
    // The two songs' counts must differ by more than 1,000 so that a tick from song 0 would fall
    // outside the bounds checked below.
    QVERIFY2(std::abs(singer.songs[0].play_num - singer.songs[4].play_num) > 1000,
             "pick two songs whose counts lie far apart");
    start_polling_song(0);
    PlayCountChart& chart = window_chart();
    QTRY_VERIFY_WITH_TIMEOUT(chart.series().latest_count().has_value(), kPollWaitMs);

    {
        // Scoped so the answerer dismisses any notice raised while the other song opens and is
        // gone before the waits below.
        const NoticeAnswerer answerer;
        QTableView& list = *find_control<QTableView>(*m_window, "超级列表框1");
        click_at(list, row_point(list, 4));
    }

    QTRY_VERIFY_WITH_TIMEOUT(chart.series().ticks().size() >= 2, kPollWaitMs);
    for (const PlayCountTick& tick : chart.series().ticks()) {
        QVERIFY(tick.count.has_value());
        // Every tick must lie above song 4's sample count and within 100 of it, so any tick of
        // song 0 left in the series fails.
        QCOMPARE_GT(*tick.count, second);
        QCOMPARE_LT(*tick.count, second + 100);
    }
}

void PlayCountChartTest::cleanup() {
    // The window goes first, since it was built from the service's hosts.
    m_window.reset();
    m_service.reset();
}

// Queries the singer of many songs, opens the song in `row` and presses 刷播放量.
void PlayCountChartTest::start_polling_song(int row) {
    QVERIFY2(m_service->running(), "the stand-in service did not start");
    // A short poll period keeps the waits bounded by kPollWaitMs short in practice.
    set_poll_period(*m_window, kShortPollPeriod);
    query_homepage(*m_window, homepage_address(singer_with_songs(kManySongs)->uid));
    {
        // Scoped so the answerer dismisses any notice raised while the song opens, before 按钮2 is
        // pressed.
        const NoticeAnswerer answerer;
        QTableView& list = *find_control<QTableView>(*m_window, "超级列表框1");
        click_at(list, row_point(list, row));
    }
    QTest::mouseClick(find_control<QPushButton>(*m_window, "按钮2"), Qt::LeftButton);
}

PlayCountChart& PlayCountChartTest::window_chart() const {
    // Dereferenced at once, so callers presume the window has a child named 走势面板.
    return *find_control<PlayCountChart>(*m_window, "走势面板");
}

} // namespace velluno::test

QTEST_MAIN(velluno::test::PlayCountChartTest)
#include "play_count_chart_test.moc"
