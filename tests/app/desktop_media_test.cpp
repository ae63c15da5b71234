// The info window's player on the desktop's media controls, through playerctl,
// a real MPRIS client, on a session bus of the test's own (dbus-run-session).

#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/main_window/main_window.h"
#include "app/reading/display_text.h"
#include "tests/app/app_test_support.h"
#include "tests/app/recording_server.h"

#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QtTest>

#include <cstdlib>

using namespace velluno;
using namespace velluno::test;

namespace {

constexpr int kWaitMs = 30000;
constexpr qint64 kToleranceMs = 500;
constexpr auto kSongName = "桌面上的歌";
// The singer whose nickname holds a character beyond the BMP.
constexpr std::size_t kEmojiSingerSongs = 9;

Text song_answer(const QUrl& address) {
    return text_from_display(QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") +
                             QString::fromUtf8(kSongName) + QStringLiteral("\",\n\"playurl\":\"") +
                             address.toString() + QStringLiteral("\",\n\"play_num\":1\n})"));
}

// playerctl's answer, asked of Velluno's player; waits on the process, while
// the window thread goes on answering the bus.
QString playerctl(const QStringList& arguments) {
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral("playerctl"),
                  QStringList{QStringLiteral("--player=velluno")} + arguments);
    if (!finished.wait(kWaitMs) || process.exitCode() != 0) {
        return QStringLiteral("playerctl failed: ") +
               QString::fromUtf8(process.readAllStandardError());
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool has_session_bus() {
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

class DesktopMediaTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playerctlSeesAndDrivesThePlayer();
    void artistIsTheSingerWhoseSongPlays();
    void withoutABusNothingIsSaid();

private:
    RecordingServer m_server;
};

void DesktopMediaTest::initTestCase() {
    QVERIFY(m_server.running());
}

void DesktopMediaTest::playerctlSeesAndDrivesThePlayer() {
    if (!has_session_bus()) {
        QSKIP("runs on a session bus of its own (desktop_media_on_a_session_bus)");
    }
    InfoWindow window;
    play_in_window(window, song_answer(m_server.address(QStringLiteral("long.m4a"))));
    auto* player = window.findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
    QVERIFY(player != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0 && player->duration() > 0, kWaitMs);

    QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}),
             QString::fromUtf8(kSongName));
    // Played without a singer: no artist at all, not an empty one.
    QVERIFY(!playerctl({QStringLiteral("metadata")}).contains(QStringLiteral("xesam:artist")));
    QCOMPARE(playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));

    QCOMPARE(playerctl({QStringLiteral("play-pause")}), QString());
    QTRY_COMPARE(player->playbackState(), QMediaPlayer::PausedState);
    QCOMPARE(playerctl({QStringLiteral("status")}), QStringLiteral("Paused"));

    const double shown_seconds = playerctl({QStringLiteral("position")}).toDouble();
    QVERIFY(std::llabs(static_cast<qint64>(shown_seconds * 1000) - player->position()) <=
            kToleranceMs);

    QCOMPARE(playerctl({QStringLiteral("position"), QStringLiteral("9")}), QString());
    QTRY_VERIFY_WITH_TIMEOUT(std::llabs(player->position() - 9000) <= kToleranceMs, kWaitMs);

    QCOMPARE(playerctl({QStringLiteral("volume"), QStringLiteral("0.5")}), QString());
    QTRY_COMPARE(find_control<QSlider>(window, "音量")->value(), 50);

    QCOMPARE(playerctl({QStringLiteral("play")}), QString());
    QTRY_COMPARE(player->playbackState(), QMediaPlayer::PlayingState);
}

// A song opened from the main window's list plays under the nickname the
// profile card shows, as the one artist of the list MPRIS gives.
void DesktopMediaTest::artistIsTheSingerWhoseSongPlays() {
    if (!has_session_bus()) {
        QSKIP("runs on a session bus of its own (desktop_media_on_a_session_bus)");
    }
    const demo::SampleSinger* singer = singer_with_songs(kEmojiSingerSongs);
    QVERIFY(singer != nullptr);
    LoopbackService service;
    QVERIFY(service.running());
    MainWindow window(service.hosts());
    window.show();
    query_homepage(window, homepage_address(singer->uid));
    auto& songs = *find_control<QTableView>(window, "超级列表框1");
    {
        const NoticeAnswerer answerer;
        click_at(songs, row_point(songs, 0));
    }
    InfoWindow* info = open_info_window();
    QVERIFY(info != nullptr);
    QTest::mouseClick(info->play_button(), Qt::LeftButton);
    auto* player = info->findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
    QVERIFY(player != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, kWaitMs);

    const QString nickname = QString::fromStdString(singer->nickname);
    QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:artist")}), nickname);
    QCOMPARE(playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                        QStringLiteral("{{artist}}")}),
             nickname);
    info->close();
}

// The player plays, and neither Qt's bus library nor the program says a word
// about the missing bus.
void DesktopMediaTest::withoutABusNothingIsSaid() {
    if (has_session_bus()) {
        QSKIP("runs without a session bus (desktop_media_tests)");
    }
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("bus"), QRegularExpression::CaseInsensitiveOption));
    InfoWindow window;

    play_in_window(window, song_answer(m_server.address(QStringLiteral("tones.wav"))));

    auto* player = window.findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
    QVERIFY(player != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::EndOfMedia, kWaitMs);
}

QTEST_MAIN(DesktopMediaTest)
#include "desktop_media_test.moc"
