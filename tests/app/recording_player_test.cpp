// The info window's player on the media backend the program ships with
// (GStreamer), playing recordings made from tones through a null sound sink.

#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/info_window/player_failure.h"
#include "app/info_window/recording_player.h"
#include "app/reading/display_text.h"
#include "tests/app/app_test_support.h"
#include "tests/app/recording_server.h"
#include "tests/net/raw_http_server.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace velluno;
using namespace velluno::test;
using velluno::net_testing::RawHttpServer;

namespace {

// Generous: sanitizers slow the decoders, and the sink plays in real time.
constexpr int kPlayWaitMs = 30000;
// How far, either way, a seek may land from the asked position and still count as landing there.
constexpr qint64 kSeekToleranceMs = 500;
// The jump one arrow key on the progress slider is expected to make, 5 s, as the first seek row's
// name says.
constexpr qint64 kSeekStepMs = 5000;
constexpr auto kSongName = "测试之歌";
// Used wherever playback must last through pauses, waits and seeks; it has to run past the 10 s
// the drag row seeks to.
constexpr auto kLongRecording = "long.m4a";

// A song-detail answer with a name and a play address.
Text song_answer(const QString& address) {
    // Takes a plain string rather than a URL, so failuresAreNamed can pass addresses that are
    // empty, a local path or not http at all.
    return text_from_display(QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") +
                             QString::fromUtf8(kSongName) + QStringLiteral("\",\n\"playurl\":\"") +
                             address + QStringLiteral("\",\n\"play_num\":1\n})"));
}

// Returns null when the window made no player; failuresAreNamed tolerates that and
// missingSoundDeviceIsNamed requires it.
QMediaPlayer* player_of(const InfoWindow& window) {
    return window.findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
}

QString shown_state(const InfoWindow& window) {
    return find_control<QLabel>(window, "播放状态")->text();
}

// What the status label must read while the song from song_answer plays.
QString playing_state() {
    return QStringLiteral("正在播放：") + QString::fromUtf8(kSongName);
}

// The playing state alone is not enough; a position above zero shows that sound was decoded and
// time went on. A null player counts as not playing.
bool is_playing(const QMediaPlayer* player) {
    return player != nullptr && player->playbackState() == QMediaPlayer::PlayingState &&
           player->position() > 0;
}

// Plays beside the player under test; its position tells that time went on.
class Witness final {
public:
    // The output is set before the source and play(), so the witness starts playing as soon as it
    // is constructed.
    explicit Witness(const QUrl& address) {
        m_player.setAudioOutput(&m_output);
        m_player.setSource(address);
        m_player.play();
    }
    qint64 position() const { return m_player.position(); }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

} // namespace

// Every test plays over the recording server started with the fixture, except where a row builds
// its own raw server or refusing port.
class RecordingPlayerTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void eachFormatPlaysToItsEnd_data();
    void eachFormatPlaysToItsEnd();
    void pauseHoldsThePosition();
    void seeksLandWhereAsked_data();
    void seeksLandWhereAsked();
    void stopReturnsToTheStart();
    void anotherPlayRestartsFromTheStart();
    void failuresAreNamed_data();
    void failuresAreNamed();
    void missingDecoderIsNamedForEachFormat_data();
    void missingDecoderIsNamedForEachFormat();
    void stripComesAfterTheButtonsForKeyboardAndReaders();
    void spaceAndEnterPauseAndPlay_data();
    void spaceAndEnterPauseAndPlay();

    // Each in a run of its own (see CMakeLists.txt): no AAC decoder, no sound device.
    void missingDecoderNamesFormatAndPackage();
    void missingSoundDeviceIsNamed();

private:
    // Plays `address` in `window` and waits until the position has advanced.
    bool play_until_playing(InfoWindow& window, const QUrl& address);

    RecordingServer m_server;
};

// Both the server and the recordings it serves must exist before any test can pass.
void RecordingPlayerTest::initTestCase() {
    QVERIFY(m_server.running());
    QVERIFY2(!recording_bytes(QString::fromUtf8(kLongRecording)).isEmpty(),
             "the test recordings were not made");
}

// Returns false if playback has not started within kPlayWaitMs; callers can show the status label
// to say why.
bool RecordingPlayerTest::play_until_playing(InfoWindow& window, const QUrl& address) {
    play_in_window(window, song_answer(address.toString()));
    return QTest::qWaitFor([&] { return is_playing(player_of(window)); }, kPlayWaitMs);
}

void RecordingPlayerTest::eachFormatPlaysToItsEnd_data() {
    QTest::addColumn<QString>("recording");
    QTest::addColumn<bool>("ranges");
    // Whether it must have played from memory; empty: either way.
    QTest::addColumn<QVariant>("from_memory");

    // Each format gets two rows. When the server answers ranges, the player must stream rather
    // than play from memory. When ranges are refused, an Ogg file must be played from memory, and
    // the other formats may go either way.
    for (const char* name : {"tones.m4a", "tones.mp3", "tones.mp4", "tones.ogg", "tones.wav"}) {
        QTest::addRow("%s, ranges answered", name)
            << QString::fromUtf8(name) << true << QVariant(false);
        // The Ogg reader asks for the end of the file to learn its length.
        const bool needs_ranges = QByteArray(name).endsWith(".ogg");
        QTest::addRow("%s, ranges refused", name)
            << QString::fromUtf8(name) << false << (needs_ranges ? QVariant(true) : QVariant());
    }
}

// The position advances and the player reaches the end, from servers that
// answer range requests and from servers that ignore them.
void RecordingPlayerTest::eachFormatPlaysToItsEnd() {
    QFETCH(QString, recording);
    QFETCH(bool, ranges);
    QFETCH(QVariant, from_memory);
    // A bare server that answers with the whole file whatever range is asked; it is made for every
    // row but only addressed when ranges is false.
    RawHttpServer rangeless;
    rangeless.answer(whole_answer(recording_bytes(recording), content_type_of(recording)));
    const QUrl address =
        ranges ? m_server.address(recording)
               : QUrl(QString::fromStdString(rangeless.url("/" + recording.toStdString())));
    InfoWindow window;

    // On a timeout the status label's text becomes the failure message.
    QVERIFY2(play_until_playing(window, address), qPrintable(shown_state(window)));
    QTRY_COMPARE(shown_state(window), playing_state());
    QTRY_COMPARE_WITH_TIMEOUT(player_of(window)->mediaStatus(), QMediaPlayer::EndOfMedia,
                              kPlayWaitMs);
    QCOMPARE(shown_state(window), QStringLiteral("播放完毕"));
    QVERIFY(player_of(window)->duration() > 0);
    // A non-null source device means the player played from bytes held in memory.
    if (from_memory.isValid()) {
        QCOMPARE(player_of(window)->sourceDevice() != nullptr, from_memory.toBool());
    }
}

void RecordingPlayerTest::pauseHoldsThePosition() {
    InfoWindow window;
    QVERIFY(play_until_playing(window, m_server.address(QString::fromUtf8(kLongRecording))));
    QMediaPlayer& player = *player_of(window);
    auto& play_pause = *find_control<QPushButton>(window, "播放暂停");
    QCOMPARE(play_pause.text(), QStringLiteral("暂停"));

    QTest::mouseClick(&play_pause, Qt::LeftButton);
    QTRY_COMPARE(player.playbackState(), QMediaPlayer::PausedState);
    QCOMPARE(shown_state(window), QStringLiteral("已暂停"));
    QCOMPARE(play_pause.text(), QStringLiteral("播放"));
    const qint64 paused_at = player.position();

    // A second of another recording plays meanwhile.
    const Witness witness(m_server.address(QStringLiteral("tones.wav")));
    QTRY_VERIFY_WITH_TIMEOUT(witness.position() > 1000, kPlayWaitMs);
    QCOMPARE(player.position(), paused_at);

    // Playing again goes on from there.
    QSignalSpy positions(&player, &QMediaPlayer::positionChanged);
    QTest::mouseClick(&play_pause, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > paused_at, kPlayWaitMs);
    for (const QList<QVariant>& moved : positions) {
        QVERIFY(moved.front().toLongLong() >= paused_at);
    }
    QTRY_COMPARE(shown_state(window), playing_state());
}

void RecordingPlayerTest::seeksLandWhereAsked_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Right key: 5 s on") << QStringLiteral("right");
    QTest::newRow("Left key after Right: back where it was") << QStringLiteral("right left");
    QTest::newRow("slider dragged to 10 s") << QStringLiteral("drag");
}

// Seeking while paused, so that the place reached stays to be read.
void RecordingPlayerTest::seeksLandWhereAsked() {
    QFETCH(QString, how);
    InfoWindow window;
    window.show();
    QVERIFY(play_until_playing(window, m_server.address(QString::fromUtf8(kLongRecording))));
    QMediaPlayer& player = *player_of(window);
    // Seeking needs a seekable source with a known duration; the slider is expected to be enabled
    // by then.
    QTRY_VERIFY(player.isSeekable() && player.duration() > 0);
    auto& progress = *find_control<QSlider>(window, "播放进度");
    QVERIFY(progress.isEnabled());
    // Paused so that the position does not keep advancing after the seek and stays where the seek
    // left it.
    player.pause();
    QTRY_COMPARE(player.playbackState(), QMediaPlayer::PausedState);
    const qint64 start = player.position();

    qint64 target = 0;
    if (how == QStringLiteral("drag")) {
        target = 10000;
        // Setting the position while the slider is held down, then releasing it, plays the part of
        // a mouse drag to 10 s.
        progress.setSliderDown(true);
        progress.setSliderPosition(static_cast<int>(target));
        progress.setSliderDown(false);
    } else {
        progress.setFocus();
        // The Right key moves the slider by one step: if paused at 1200 ms, the value must be
        // within 500 ms of 6200 ms.
        QTest::keyClick(&progress, Qt::Key_Right);
        target = progress.value();
        QVERIFY(std::llabs(target - (start + kSeekStepMs)) <= kSeekToleranceMs);
        if (how.endsWith(QStringLiteral("left"))) {
            // The first seek must land before Left is pressed, so that the step back starts from
            // the target and ends near the starting position.
            QTRY_VERIFY(std::llabs(player.position() - target) <= kSeekToleranceMs);
            QTest::keyClick(&progress, Qt::Key_Left);
            target = progress.value();
        }
    }

    QTRY_VERIFY2_WITH_TIMEOUT(
        std::llabs(player.position() - target) <= kSeekToleranceMs,
        qPrintable(QStringLiteral("at %1 ms, asked for %2 ms").arg(player.position()).arg(target)),
        kPlayWaitMs);
}

void RecordingPlayerTest::stopReturnsToTheStart() {
    InfoWindow window;
    QVERIFY(play_until_playing(window, m_server.address(QString::fromUtf8(kLongRecording))));
    QMediaPlayer& player = *player_of(window);
    auto& stop = *find_control<QPushButton>(window, "停止播放");
    QVERIFY(stop.isEnabled());

    // After stopping, the position and slider return to zero, the status reads stopped, and the
    // stop button is disabled until playback begins again.
    QTest::mouseClick(&stop, Qt::LeftButton);

    QTRY_COMPARE(player.playbackState(), QMediaPlayer::StoppedState);
    QTRY_COMPARE(player.position(), 0);
    QCOMPARE(find_control<QSlider>(window, "播放进度")->value(), 0);
    QCOMPARE(shown_state(window), QStringLiteral("已停止"));
    QVERIFY(!stop.isEnabled());

    // 播放暂停 then plays it again from the start.
    QTest::mouseClick(find_control<QPushButton>(window, "播放暂停"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(is_playing(&player), kPlayWaitMs);
}

void RecordingPlayerTest::anotherPlayRestartsFromTheStart() {
    InfoWindow window;
    const QUrl address = m_server.address(QString::fromUtf8(kLongRecording));
    QVERIFY(play_until_playing(window, address));
    QMediaPlayer& player = *player_of(window);
    // Playing past 2 s first makes a restart visible: the second run's position must fall below
    // this one.
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > 2000, kPlayWaitMs);
    const qint64 first_run = player.position();

    play_in_window(window, song_answer(address.toString()));

    // Checked at once, without a wait: right after the new play request, the position is already
    // back at zero.
    QCOMPARE(player.position(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(is_playing(&player), kPlayWaitMs);
    QVERIFY(player.position() < first_run);
    QTRY_COMPARE(shown_state(window), playing_state());
}

void RecordingPlayerTest::failuresAreNamed_data() {
    // Each address reaches a different failure: a missing file, a refused connection, https on a
    // plain server, a cut-off body, a non-web scheme, a bare path, and an empty address.
    QTest::addColumn<QString>("address"); // SERVER, REFUSING and CUT_OFF stand for their hosts
    QTest::addColumn<QString>("sentence");

    const auto row = [](const char* name, const char* address, const char* sentence) {
        QTest::newRow(name) << QString::fromUtf8(address) << QString::fromUtf8(sentence);
    };
    row("not found", "http://SERVER/missing.m4a", "播放失败：找不到录音（SERVER 回答状态 404）");
    row("host unreachable", "http://REFUSING/tones.m4a", "播放失败：无法连接 REFUSING");
    row("no secure connection", "https://SERVER/tones.m4a", "播放失败：无法与 SERVER 建立安全连接");
    row("cut off", "http://CUT_OFF/tones.wav", "播放失败：CUT_OFF 的回答中途断开");
    row("not a web address", "ftp://SERVER/tones.m4a",
        "播放失败：录音的地址不是 http 或 https 网址");
    row("local file", "/tmp/tones.m4a", "播放失败：录音的地址不是 http 或 https 网址");
    row("no address", "", "播放失败：这首歌没有录音的地址");
}

void RecordingPlayerTest::failuresAreNamed() {
    QFETCH(QString, address);
    QFETCH(QString, sentence);
    // A bound port that refuses connections, and a server whose answer is expected, per its row,
    // to break off midway.
    const RefusingPort refusing;
    QVERIFY(refusing.bound());
    RawHttpServer cut_off;
    cut_off.answer(cut_off_answer(recording_bytes(QStringLiteral("tones.wav")), "audio/wav"));
    // Takes its text by value, so replace() edits a copy and the fetched column stays unchanged
    // for the next call.
    const auto with_hosts = [&](QString text) {
        return text.replace(QStringLiteral("SERVER"), m_server.host())
            .replace(QStringLiteral("REFUSING"), QString::fromStdString(refusing.host()))
            .replace(QStringLiteral("CUT_OFF"), QString::fromStdString(cut_off.host()));
    };
    InfoWindow window;
    const auto* state = find_control<QLabel>(window, "播放状态");

    play_in_window(window, song_answer(with_hosts(address)));

    // Waits for any failure, then requires the exact sentence both on the label and as its
    // accessible description.
    QTRY_VERIFY_WITH_TIMEOUT(state->text().startsWith(QStringLiteral("播放失败")), kPlayWaitMs);
    QCOMPARE(state->text(), with_hosts(sentence));
    QCOMPARE(state->accessibleDescription(), with_hosts(sentence));
    // Some failures leave no player at all; if one was made, it must not be playing.
    if (const QMediaPlayer* player = player_of(window)) {
        QVERIFY(player->playbackState() != QMediaPlayer::PlayingState);
    }
}

void RecordingPlayerTest::missingDecoderIsNamedForEachFormat_data() {
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<QString>("sentence");

    const auto row = [](const char* name, const QByteArray& recording, const char* sentence) {
        QTest::newRow(name) << recording << QString::fromUtf8(sentence);
    };
    const auto made = [](const char* name) {
        return recording_bytes(QString::fromUtf8(name));
    };
    row("AAC in MP4", made("tones.m4a"),
        "播放失败：没有 MP4（AAC） 的解码器，请安装 gstreamer1.0-libav");
    row("MP4 video", made("tones.mp4"),
        "播放失败：没有 MP4（AAC） 的解码器，请安装 gstreamer1.0-libav");
    row("MP3 with its tag", made("tones.mp3"),
        "播放失败：没有 MP3 的解码器，请安装 gstreamer1.0-plugins-good");
    // Four raw bytes with no tag in front; the row expects them to be named MP3 all the same.
    row("MP3 without a tag", QByteArray("\xFF\xFB\x90\x64", 4),
        "播放失败：没有 MP3 的解码器，请安装 gstreamer1.0-plugins-good");
    row("Ogg Vorbis", made("tones.ogg"),
        "播放失败：没有 Ogg Vorbis 的解码器，请安装 gstreamer1.0-plugins-base");
    row("WAV", made("tones.wav"), "播放失败：没有 WAV 的解码器，请安装 gstreamer1.0-plugins-good");
    row("a web page", QByteArray("<!DOCTYPE html><html>"), "播放失败：无法识别录音的格式");
    // The explicit length keeps the embedded NUL bytes, which would otherwise end the literal
    // early.
    row("RIFF but no WAVE", QByteArray("RIFF\0\0\0\0AVI LIST", 16), "播放失败：无法识别录音的格式");
    // Empty input falls to the unrecognised-format sentence.
    row("nothing", QByteArray(), "播放失败：无法识别录音的格式");
}

// The format as the recording's first bytes tell it, and the package to install.
void RecordingPlayerTest::missingDecoderIsNamedForEachFormat() {
    QFETCH(QByteArray, recording);
    QFETCH(QString, sentence);
    const Bytes bytes(recording.begin(), recording.end());

    // No window or player is involved here; the format is read from the bytes and turned straight
    // into the sentence.
    QCOMPARE(player_failure_text(NoDecoder{recording_format_of(bytes)}), sentence);
}

void RecordingPlayerTest::stripComesAfterTheButtonsForKeyboardAndReaders() {
    InfoWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList order;
    auto* widget = find_control<QWidget>(window, "按钮2");
    // Walks the focus chain from 按钮2, skipping widgets that take no focus, such as labels, and
    // records the next four that do.
    for (int step = 0; step < 4; ++step) {
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus) {
            widget = widget->nextInFocusChain();
        }
        order << widget->objectName();
    }
    QCOMPARE(order, (QStringList{QStringLiteral("播放暂停"), QStringLiteral("停止播放"),
                                 QStringLiteral("播放进度"), QStringLiteral("音量")}));

    // Labels are included here as well: screen readers need names even for controls that keyboard
    // focus passes by.
    for (const char* name : {"播放暂停", "停止播放", "播放进度", "播放时间", "音量", "播放状态"}) {
        const auto* control = find_control<QWidget>(window, name);
        QVERIFY2(control != nullptr, name);
        QVERIFY2(!control->accessibleName().isEmpty(), name);
    }
    // Before anything plays, the time label shows --:-- rather than a zero time.
    QCOMPARE(find_control<QLabel>(window, "播放时间")->text(), QStringLiteral("--:--"));
}

void RecordingPlayerTest::spaceAndEnterPauseAndPlay_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << static_cast<int>(Qt::Key_Space);
    QTest::newRow("Enter") << static_cast<int>(Qt::Key_Return);
}

void RecordingPlayerTest::spaceAndEnterPauseAndPlay() {
    QFETCH(int, key);
    InfoWindow window;
    window.show();
    // The window must be active for the key presses sent to the focused button to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(play_until_playing(window, m_server.address(QString::fromUtf8(kLongRecording))));
    auto& play_pause = *find_control<QPushButton>(window, "播放暂停");
    play_pause.setFocus();

    QTest::keyClick(&play_pause, static_cast<Qt::Key>(key));
    QTRY_COMPARE(player_of(window)->playbackState(), QMediaPlayer::PausedState);
    QTest::keyClick(&play_pause, static_cast<Qt::Key>(key));
    QTRY_COMPARE(player_of(window)->playbackState(), QMediaPlayer::PlayingState);
}

void RecordingPlayerTest::missingDecoderNamesFormatAndPackage() {
    // Runs only where GST_PLUGIN_FEATURE_RANK is set, the separate run in which the AAC decoder is
    // ranked out.
    if (qEnvironmentVariable("GST_PLUGIN_FEATURE_RANK").isEmpty()) {
        QSKIP("runs where the AAC decoder is ranked out (recording_player_no_decoder)");
    }
    InfoWindow window;

    play_in_window(window, song_answer(m_server.address(QStringLiteral("tones.m4a")).toString()));

    QTRY_COMPARE_WITH_TIMEOUT(shown_state(window),
                              QStringLiteral("播放失败：没有 MP4（AAC） 的解码器，请安装 "
                                             "gstreamer1.0-libav"),
                              kPlayWaitMs);
}

void RecordingPlayerTest::missingSoundDeviceIsNamed() {
    // Runs only where no audio output exists, the separate run without a sound device.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        QSKIP("this machine has a sound device (recording_player_no_sound_device runs without)");
    }
    InfoWindow window;

    play_in_window(window, song_answer(m_server.address(QStringLiteral("tones.wav")).toString()));

    // Compared at once, without a wait: the failure is on the label as soon as play_in_window
    // returns, and no player was made.
    QCOMPARE(shown_state(window), QStringLiteral("播放失败：没有可用的声音设备"));
    QVERIFY2(player_of(window) == nullptr, "a player was made with nothing to play on");
}

QTEST_MAIN(RecordingPlayerTest)
#include "recording_player_test.moc"
