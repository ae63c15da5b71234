/*
 * Drives a real MainWindow through one session and records what it shows into a ShownFlow. It
 * queries a singer's homepage and loads every song page. If the singer has songs, it then opens
 * the first song's info window, runs the play-count poll once, and can play the recording.
 * between_steps runs before each later stage. with_host_replaced swaps host text only in the rows,
 * card and status, so flows taken against different hosts can be compared.
 */
#include "tests/app/shown_flow.h"

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "app/texts/control_names.h"
#include "tests/app/app_test_support.h"
#include "tests/app/shown_texts.h"

#include <QApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringView>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace velluno::test {
namespace {

namespace main_controls = main_window_controls;
namespace info_controls = info_window_controls;

// Far beyond any healthy start or end of a recording of a few seconds, as
// sanitizers slow the decoders and the sink plays in real time.
constexpr int kPlayBoundMs = 60000;
// Labels are matched with startsWith, so any text after these prefixes is ignored.
constexpr QStringView kPlayingPrefix = u"正在播放";
constexpr QStringView kPlaybackFailedPrefix = u"播放失败";

QImage shown_picture(const QLabel& label) {
    return label.pixmap().toImage();
}

// An empty list counts as having no further page, and only the last row is checked for the
// load-more text.
bool ends_with_load_more(const QTableView& list) {
    const Rows rows = shown_rows(list);
    return !rows.isEmpty() && rows.back().contains(QString::fromUtf8(kLoadMore));
}

// Double-clicks 加载更多 until the list has no further page.
void load_every_page(QTableView& list, const std::function<void()>& between_steps) {
    while (ends_with_load_more(list)) {
        between_steps();
        const int rows = row_count(list);
        double_click_at(list, row_point(list, rows - 1));
        // If a double-click adds no rows, the loop stops here instead of clicking the same last
        // row forever.
        if (row_count(list) <= rows) {
            return;
        }
    }
}

// The cover pixmap turning non-null is the sign the window's content arrived, and the list must
// also settle before the labels and comments are read.
void record_song(ShownFlow& flow, QTableView& list) {
    const NoticeAnswerer notice_answerer;
    click_at(list, row_point(list, 0));
    QTRY_VERIFY(open_info_window() != nullptr);
    const InfoWindow& info = *open_info_window();
    const auto& cover = *find_control<QLabel>(info, info_controls::kCover);
    QTRY_VERIFY(!cover.pixmap().isNull());
    QVERIFY(wait_until_settled(list));
    flow.song_name = find_control<QLabel>(info, info_controls::kSongName)->text();
    flow.introduction = find_control<QLabel>(info, info_controls::kIntroduction)->text();
    flow.comments = shown_rows(*find_control<QTableWidget>(info, info_controls::kComments));
    flow.cover = shown_picture(cover);
}

// Starts the poll, waits for its first tick to show, and stops it.
bool poll_once(QWidget& window) {
    auto& count = *find_control<QLabel>(window, main_controls::kPlayCount);
    // The pattern is anchored, so the whole label must be the caption followed by digits only;
    // trailing text fails.
    const QRegularExpression shown_count(QRegularExpression::anchoredPattern(
        QString::fromUtf8(kPlayCountCaption) + QStringLiteral("\\d+")));
    const QString before = count.text();
    set_poll_period(window, kShortPollPeriod);
    QTest::mouseClick(find_control<QPushButton>(window, main_controls::kPollStartButton),
                      Qt::LeftButton);
    // This wait uses qWaitFor's default timeout, and the stop button is clicked whether or not a
    // tick was seen.
    const bool ticked = QTest::qWaitFor([&] { return count.text() != before; });
    QTest::mouseClick(find_control<QPushButton>(window, main_controls::kPollStopButton),
                      Qt::LeftButton);
    // It returns true only if the text changed and the new text is a well-formed count.
    return ticked && shown_count.match(count.text()).hasMatch();
}

// Clicks 按钮1 and waits until the recording plays, and again until it
// played to its end; a failure ends both waits. A state not reached stays empty.
void play_recording(ShownFlow& flow) {
    const InfoWindow& info = *open_info_window();
    const auto& state = *find_control<QLabel>(info, info_controls::kPlayState);
    const auto failed = [&] {
        return state.text().startsWith(kPlaybackFailedPrefix);
    };
    QTest::mouseClick(find_control<QPushButton>(info, info_controls::kPlayButton), Qt::LeftButton);
    // A failure also ends this wait, so on failure playing_state holds the failure text.
    if (QTest::qWaitFor([&] { return state.text().startsWith(kPlayingPrefix) || failed(); },
                        kPlayBoundMs)) {
        flow.playing_state = state.text();
    }
    const auto* player = info.findChild<QMediaPlayer*>(QString::fromUtf8(info_controls::kPlayer));
    const auto ended = [&] {
        // A missing player counts as ended at once, and recording_length then becomes 0.
        return player == nullptr || player->mediaStatus() == QMediaPlayer::EndOfMedia || failed();
    };
    if (QTest::qWaitFor(ended, kPlayBoundMs)) {
        flow.ended_state = state.text();
        flow.recording_length = player != nullptr ? player->duration() : 0;
    }
}

} // namespace

ShownFlow run_shown_flow(const ServiceHosts& hosts, const demo::SampleSinger& singer,
                         const std::function<void()>& between_steps, RecordingPlay recording) {
    ShownFlow flow;
    MainWindow window(hosts);
    window.show();
    query_homepage(window, homepage_address(singer.uid));
    auto& list = *find_control<QTableView>(window, main_controls::kSongList);
    load_every_page(list, between_steps);
    flow.card = find_control<QLabel>(window, main_controls::kProfileCard)->text();
    flow.avatar = shown_picture(*find_control<QLabel>(window, main_controls::kAvatar));
    flow.rows = shown_rows(list);
    // With no songs there is no row to open, so the later stages are skipped and their fields keep
    // their defaults.
    if (!singer.songs.empty()) {
        between_steps();
        record_song(flow, list);
        between_steps();
        flow.play_count_shown = poll_once(window);
        if (recording == RecordingPlay::played) {
            between_steps();
            play_recording(flow);
        }
    }
    // The status is read last, so it reflects the final stage that ran.
    flow.status = find_control<QLabel>(window, main_controls::kStatusLine)->text();
    return flow;
}

// Every occurrence is replaced, even inside longer strings; the flow is taken by value, so the
// caller's copy is unchanged.
ShownFlow with_host_replaced(ShownFlow flow, const QString& from, const QString& to) {
    for (QStringList& row : flow.rows) {
        row.replaceInStrings(from, to);
    }
    flow.card.replace(from, to);
    flow.status.replace(from, to);
    return flow;
}

} // namespace velluno::test
