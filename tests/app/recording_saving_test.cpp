// Saving a song's recording from the info window's strip: the file is the
// recording byte for byte, or, whatever goes wrong, nothing is left behind
// and the strip says why.

#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/info_window/recording_saving.h"
#include "app/info_window/save_target.h"
#include "app/reading/display_text.h"
#include "net/transfer_bounds.h"
#include "tests/app/app_test_support.h"
#include "tests/app/gated_server.h"
#include "tests/app/recording_server.h"
#include "tests/net/raw_http_server.h"
#include "tests/support/scratch_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/mount.h>

using namespace velluno;
using namespace velluno::test;
using velluno::net_testing::RawHttpServer;
using velluno::test_support::ScratchFolder;

namespace {

// Generous: sanitizers slow every exchange; a healthy save ends in moments.
constexpr int kSaveWaitMs = 60000;
constexpr auto kSongName = "测试之歌";
constexpr auto kOtherSongName = "另一首歌";
// Served through the gate: 1.0 MB arrives at once, the rest when the gate opens.
constexpr std::size_t kGatedBytes = 2'000'000;

QString song_name() {
    return QString::fromUtf8(kSongName);
}

// A song-detail answer with a name and a play address.
Text song_answer(const QString& name, const QString& address) {
    return text_from_display(QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") + name +
                             QStringLiteral("\",\n\"playurl\":\"") + address +
                             QStringLiteral("\",\n\"play_num\":1\n})"));
}

void show_song(InfoWindow& window, const QString& name, const QUrl& address) {
    offer_recording(window, song_answer(name, address.toString()));
}

QString qt_path(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QByteArray sha256_of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray sha256_of_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? sha256_of(file.readAll()) : QByteArray();
}

// Every file under `folder`, hidden ones and temporary files included.
QStringList files_under(const QString& folder) {
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        files << found.next();
    }
    return files;
}

QString state_of(const InfoWindow& window) {
    return find_control<QLabel>(window, "保存状态")->text();
}

QPushButton* save_button(const InfoWindow& window) {
    return find_control<QPushButton>(window, "保存录音");
}

QPushButton* cancel_button(const InfoWindow& window) {
    return find_control<QPushButton>(window, "取消保存");
}

// Until the first half of the gated body is on its way to disk.
void wait_for_half(const InfoWindow& window) {
    QTRY_VERIFY_WITH_TIMEOUT(state_of(window).contains(QStringLiteral("已保存 1.0 / 2.0 MB")),
                             kSaveWaitMs);
}

std::string gated_body() {
    std::string body(kGatedBytes, '\0');
    for (std::size_t at = 0; at < body.size(); ++at) {
        body[at] = static_cast<char>(at * 7 % 251);
    }
    return body;
}

// `body` in chunks, without a Content-Length.
std::string chunked_answer(const QByteArray& body, qsizetype chunk_bytes, bool last) {
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: audio/mp4\r\n"
                         "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += chunk_bytes) {
        const QByteArray chunk = body.mid(at, chunk_bytes);
        answer += QByteArray::number(chunk.size(), 16).toStdString() + "\r\n" +
                  chunk.toStdString() + "\r\n";
    }
    return last ? answer + "0\r\n\r\n" : answer;
}

std::string redirect_to(const QUrl& address) {
    return "HTTP/1.1 302 Found\r\nLocation: " + address.toString().toStdString() +
           "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
}

// A file system of its own at `folder`, in the test's private mount namespace
// (tests/app/in-private-mounts), unmounted when this goes.
class Mount final {
public:
    Mount(const QString& folder, const char* options, unsigned long flags) : m_folder(folder) {
        if (!qEnvironmentVariableIsSet("VELLUNO_PRIVATE_MOUNTS")) {
            m_why_not = QStringLiteral("needs a private mount namespace: run as root through "
                                       "tests/app/in-private-mounts where unshare is allowed");
            return;
        }
        QDir().mkpath(folder);
        const QByteArray where = QFile::encodeName(folder);
        if (::mount("tmpfs", where.constData(), "tmpfs", flags, options) != 0) {
            m_why_not = QStringLiteral("cannot mount a tmpfs: ") +
                        QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~Mount() {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    const std::optional<QString>& why_not() const { return m_why_not; }

private:
    QString m_folder;
    bool m_mounted = false;
    std::optional<QString> m_why_not;
};

// How a failing save goes wrong.
enum class Failure {
    cut_mid_body,
    not_found,
    cancel_at_half,
    read_only_folder,
    disk_full,
    folder_removed,
    stalled,
    above_two_gib,
};

} // namespace

Q_DECLARE_METATYPE(Failure)

class RecordingSavingTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void savedFileIsTheRecording_data();
    void savedFileIsTheRecording();
    void failureLeavesNothingBehind_data();
    void failureLeavesNothingBehind();
    void progressShowsWhileSaving_data();
    void progressShowsWhileSaving();
    void escCancelsTheSaveBeforeItClosesTheWindow();
    void closingTheWindowStopsTheSave();
    void saveGoesOnForItsSongWhenAnotherIsShown();
    void saveNeedsAWebAddress_data();
    void saveNeedsAWebAddress();
    void dialogSuggestsNameInStartingFolder_data();
    void dialogSuggestsNameInStartingFolder();
    void suggestedNames_data();
    void suggestedNames();
    void startingFolder_data();
    void startingFolder();

private:
    // Clicks 保存录音 in `window` with `path` chosen; the path suggested.
    static QString click_save(InfoWindow& window, const QString& path);

    RecordingServer m_recordings;
};

void RecordingSavingTest::initTestCase() {
    QVERIFY(m_recordings.running());
    QVERIFY2(!recording_bytes(QStringLiteral("tones.wav")).isEmpty(),
             "the test recordings were not made");
}

QString RecordingSavingTest::click_save(InfoWindow& window, const QString& path) {
    auto suggested = std::make_shared<QString>();
    window.recording_saving()->choose_target_with([path, suggested](const QString& offered) {
        *suggested = offered;
        return path;
    });
    save_button(window)->click();
    return *suggested;
}

void RecordingSavingTest::savedFileIsTheRecording_data() {
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("served");

    for (const char* name : {"tones.m4a", "tones.mp3", "tones.mp4", "tones.wav", "tones.ogg"}) {
        QTest::addRow("%s", name) << QString::fromUtf8(name) << QStringLiteral("as it is");
    }
    QTest::addRow("chunked, no length") << QStringLiteral("long.m4a") << QStringLiteral("chunked");
    QTest::addRow("through a redirect")
        << QStringLiteral("tones.mp3") << QStringLiteral("redirect");
}

// The saved file is the recording, and nothing else is left in its folder.
void RecordingSavingTest::savedFileIsTheRecording() {
    QFETCH(QString, recording);
    QFETCH(QString, served);
    const QByteArray bytes = recording_bytes(recording);
    RawHttpServer raw;
    QUrl address = m_recordings.address(recording);
    if (served == QStringLiteral("chunked")) {
        raw.answer(chunked_answer(bytes, 4096, true));
        address = QUrl(QString::fromStdString(raw.url("/" + recording.toStdString())));
    } else if (served == QStringLiteral("redirect")) {
        raw.answer(redirect_to(address));
        address = QUrl(QString::fromStdString(raw.url("/moved/" + recording.toStdString())));
    }
    ScratchFolder scratch;
    const QString path =
        qt_path(scratch.path() / "保存的录音") + QLatin1Char('.') + QFileInfo(recording).suffix();
    InfoWindow window;
    QSignalSpy finished(window.recording_saving(), &RecordingSaving::finished);
    show_song(window, song_name(), address);
    click_save(window, path);

    QVERIFY(finished.wait(kSaveWaitMs));
    QCOMPARE(sha256_of_file(path), sha256_of(bytes));
    QCOMPARE(files_under(qt_path(scratch.path())), QStringList{path});
    QCOMPARE(state_of(window), QStringLiteral("已保存到 ") + QDir::toNativeSeparators(path));
    QVERIFY(find_control<QPushButton>(window, "打开所在文件夹")->isVisibleTo(&window));
    QVERIFY(save_button(window) != nullptr && save_button(window)->isEnabled());
}

void RecordingSavingTest::failureLeavesNothingBehind_data() {
    QTest::addColumn<Failure>("failure");

    QTest::newRow("cut mid-body") << Failure::cut_mid_body;
    QTest::newRow("404") << Failure::not_found;
    QTest::newRow("cancelled at half") << Failure::cancel_at_half;
    QTest::newRow("read-only folder") << Failure::read_only_folder;
    QTest::newRow("disk full") << Failure::disk_full;
    QTest::newRow("folder removed meanwhile") << Failure::folder_removed;
    QTest::newRow("no byte for the stall bound") << Failure::stalled;
    QTest::newRow("above 2 GiB") << Failure::above_two_gib;
}

// Each failure leaves neither the file nor a temporary file anywhere, and
// says why in 保存状态; 保存录音 is back for the next try.
void RecordingSavingTest::failureLeavesNothingBehind() {
    QFETCH(Failure, failure);
    ScratchFolder scratch;
    QString folder = qt_path(scratch.path() / "录音");
    QDir().mkpath(folder);
    GatedServer gated(gated_body(), "audio/mp4");
    RawHttpServer raw;
    std::unique_ptr<Mount> mount;
    std::optional<ScopedTransferBounds> short_stall;
    QUrl address = gated.address(QStringLiteral("/song.m4a"));
    const QString host = address.authority();
    QString expected;
    switch (failure) {
    case Failure::cut_mid_body:
        gated.cut();
        expected = QStringLiteral("保存录音失败：%1 的回答中途断开").arg(host);
        break;
    case Failure::not_found:
        address = m_recordings.address(QStringLiteral("missing.m4a"));
        expected = QStringLiteral("保存录音失败：%1 回答状态 404").arg(m_recordings.host());
        break;
    case Failure::cancel_at_half:
        expected = QStringLiteral("保存录音已取消");
        break;
    case Failure::read_only_folder:
        mount = std::make_unique<Mount>(folder, "size=1m", MS_RDONLY);
        expected = QStringLiteral("保存录音失败：没有写入权限：") + folder;
        break;
    case Failure::disk_full:
        mount = std::make_unique<Mount>(folder, "size=256k", 0);
        gated.open_gate();
        expected = QStringLiteral("保存录音失败：磁盘空间不足");
        break;
    case Failure::folder_removed:
        expected = QStringLiteral("保存录音失败：文件夹已不存在：") + folder;
        break;
    case Failure::stalled: {
        TransferBounds bounds = transfer_bounds();
        bounds.stall_timeout = std::chrono::seconds(1);
        short_stall.emplace(bounds);
        expected = QStringLiteral("保存录音失败：%1 已有 1 秒没有送来数据").arg(host);
        break;
    }
    case Failure::above_two_gib:
        raw.answer("HTTP/1.1 200 OK\r\nContent-Length: 3221225472\r\nConnection: close\r\n\r\nID3");
        address = QUrl(QString::fromStdString(raw.url("/huge.mp3")));
        expected = QStringLiteral("保存录音失败：录音大于 2 GiB");
        break;
    }
    if (mount && mount->why_not()) {
        QSKIP(qPrintable(*mount->why_not()));
    }
    InfoWindow window;
    QSignalSpy finished(window.recording_saving(), &RecordingSaving::finished);
    show_song(window, song_name(), address);
    const QString path = folder + QStringLiteral("/saved.m4a");
    click_save(window, path);

    if (failure == Failure::cancel_at_half || failure == Failure::folder_removed) {
        wait_for_half(window);
        if (failure == Failure::cancel_at_half) {
            cancel_button(window)->click();
        } else {
            QVERIFY(QDir(folder).removeRecursively());
            gated.open_gate();
        }
    }
    QVERIFY(!finished.isEmpty() || finished.wait(kSaveWaitMs));
    QCOMPARE(state_of(window), expected);
    // A cancelled save's worker drops its temporary file as it stops.
    QTRY_COMPARE_WITH_TIMEOUT(files_under(qt_path(scratch.path())), QStringList(), kSaveWaitMs);
    QVERIFY(save_button(window) != nullptr && save_button(window)->isEnabled());
    QVERIFY(!find_control<QPushButton>(window, "打开所在文件夹")->isVisibleTo(&window));
}

void RecordingSavingTest::progressShowsWhileSaving_data() {
    QTest::addColumn<bool>("length_given");
    // What 保存状态 starts with; the speed follows it.
    QTest::addColumn<QString>("saved");

    QTest::newRow("length given") << true << QStringLiteral("已保存 1.0 / 2.0 MB，");
    QTest::newRow("no length") << false << QStringLiteral("已保存 1.0 MB，");
}

// Half of the recording has come: 保存状态 says how much, and 保存进度 stands
// at half where the length is known.
void RecordingSavingTest::progressShowsWhileSaving() {
    QFETCH(bool, length_given);
    QFETCH(QString, saved);
    GatedServer gated(gated_body(), "audio/mp4");
    RawHttpServer raw;
    QUrl address = gated.address(QStringLiteral("/song.m4a"));
    if (!length_given) {
        const QByteArray body = QByteArray::fromStdString(gated_body());
        raw.answer_then_hold(chunked_answer(body.first(body.size() / 2), 65536, false));
        address = QUrl(QString::fromStdString(raw.url("/song.m4a")));
    }
    ScratchFolder scratch;
    InfoWindow window;
    show_song(window, song_name(), address);
    click_save(window, qt_path(scratch.path() / "saved.m4a"));

    QTRY_VERIFY_WITH_TIMEOUT(state_of(window).startsWith(saved), kSaveWaitMs);
    const QString speed = state_of(window).sliced(saved.size());
    QVERIFY2(speed.endsWith(QStringLiteral(" MB/s")), qPrintable(speed));
    const auto* bar = find_control<QProgressBar>(window, "保存进度");
    QVERIFY(bar->isVisibleTo(&window));
    if (length_given) {
        QCOMPARE(bar->value() * 2, bar->maximum());
    } else {
        QCOMPARE(bar->maximum(), 0); // busy: no end known
    }
    QVERIFY(cancel_button(window) != nullptr);
    QCOMPARE(cancel_button(window)->text(), QStringLiteral("取消保存"));
    QVERIFY(window.recording_saving()->cancel());
}

// Esc stops a running save and leaves the window open; once nothing runs,
// Esc closes the window.
void RecordingSavingTest::escCancelsTheSaveBeforeItClosesTheWindow() {
    GatedServer gated(gated_body(), "audio/mp4");
    ScratchFolder scratch;
    QPointer<InfoWindow> window = new InfoWindow;
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    show_song(*window, song_name(), gated.address(QStringLiteral("/song.m4a")));
    click_save(*window, qt_path(scratch.path() / "saved.m4a"));
    wait_for_half(*window);

    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(state_of(*window), QStringLiteral("保存录音已取消"));
    QVERIFY(window->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(files_under(qt_path(scratch.path())), QStringList(), kSaveWaitMs);

    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kSaveWaitMs);
}

// The window goes mid-save: the save stops with it and leaves nothing behind.
void RecordingSavingTest::closingTheWindowStopsTheSave() {
    GatedServer gated(gated_body(), "audio/mp4");
    ScratchFolder scratch;
    QPointer<InfoWindow> window = new InfoWindow;
    window->show();
    show_song(*window, song_name(), gated.address(QStringLiteral("/song.m4a")));
    click_save(*window, qt_path(scratch.path() / "saved.m4a"));
    wait_for_half(*window);

    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kSaveWaitMs);
    QCOMPARE(files_under(qt_path(scratch.path())), QStringList());
}

// Another song shown mid-save: the save goes on for its own song, and the
// strip names that song.
void RecordingSavingTest::saveGoesOnForItsSongWhenAnotherIsShown() {
    const std::string body = gated_body();
    GatedServer gated(body, "audio/mp4");
    ScratchFolder scratch;
    const QString path = qt_path(scratch.path() / "saved.m4a");
    InfoWindow window;
    QSignalSpy finished(window.recording_saving(), &RecordingSaving::finished);
    show_song(window, song_name(), gated.address(QStringLiteral("/song.m4a")));
    click_save(window, path);
    wait_for_half(window);

    show_song(window, QString::fromUtf8(kOtherSongName),
              m_recordings.address(QStringLiteral("tones.ogg")));
    QTRY_VERIFY_WITH_TIMEOUT(
        state_of(window).startsWith(QStringLiteral("《测试之歌》已保存 1.0 / 2.0 MB")),
        kSaveWaitMs);
    QVERIFY(cancel_button(window) != nullptr);
    gated.open_gate();

    QVERIFY(finished.wait(kSaveWaitMs));
    QCOMPARE(state_of(window),
             QStringLiteral("《测试之歌》已保存到 ") + QDir::toNativeSeparators(path));
    QCOMPARE(sha256_of_file(path), sha256_of(QByteArray::fromStdString(body)));
}

void RecordingSavingTest::saveNeedsAWebAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("http") << QStringLiteral("http://example.invalid/a.m4a") << true;
    QTest::newRow("https, JSON escapes")
        << QStringLiteral("https:\\/\\/example.invalid\\/a.m4a") << true;
    QTest::newRow("none") << QString() << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.invalid/a.m4a") << false;
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
}

// 保存录音 is enabled only for a song with an http(s) recording address.
void RecordingSavingTest::saveNeedsAWebAddress() {
    QFETCH(QString, address);
    QFETCH(bool, enabled);
    InfoWindow window;
    offer_recording(window, song_answer(song_name(), QStringLiteral("http://example.invalid/x")));
    offer_recording(window, song_answer(song_name(), address));
    QCOMPARE(save_button(window)->isEnabled(), enabled);
}

void RecordingSavingTest::dialogSuggestsNameInStartingFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("content_type");
    QTest::addColumn<QString>("file_name");

    QTest::newRow("extension of the address")
        << QStringLiteral("/music/song.OGG?sign=1") << QString() << QStringLiteral("测试之歌.ogg");
    QTest::newRow("extension of the Content-Type")
        << QStringLiteral("/play?id=7") << QStringLiteral("audio/mpeg; charset=binary")
        << QStringLiteral("测试之歌.mp3");
    QTest::newRow("neither tells one")
        << QStringLiteral("/play?id=8") << QStringLiteral("application/octet-stream")
        << QStringLiteral("测试之歌");
}

// The dialog opens on the suggested name in the starting folder; choosing
// nothing saves nothing.
void RecordingSavingTest::dialogSuggestsNameInStartingFolder() {
    QFETCH(QString, path);
    QFETCH(QString, content_type);
    QFETCH(QString, file_name);
    RawHttpServer raw;
    raw.answer("HTTP/1.1 200 OK\r\nContent-Type: " + content_type.toStdString() +
               "\r\nContent-Length: 3\r\nConnection: close\r\n\r\n");
    const QUrl address(QString::fromStdString(raw.url(path.toStdString())));
    InfoWindow window;
    show_song(window, song_name(), address);
    const QString expected = QDir(starting_folder()).filePath(file_name);

    QString suggested;
    window.recording_saving()->choose_target_with([&suggested](const QString& offered) {
        suggested = offered;
        return QString();
    });
    save_button(window)->click();
    QTRY_COMPARE_WITH_TIMEOUT(suggested, expected, kSaveWaitMs);
    QVERIFY(save_button(window) != nullptr && save_button(window)->isEnabled());
    QVERIFY(!window.recording_saving()->running());
}

void RecordingSavingTest::suggestedNames_data() {
    QTest::addColumn<QString>("song_name");
    QTest::addColumn<QString>("file_name");

    const QString long_name = QString(100, QChar(0x6B4C)); // 歌: three bytes each
    // A thumbs-up with a skin tone: eight bytes, one character as the user sees it.
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD");
    QTest::newRow("slashes") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c.m4a");
    QTest::newRow("reserved on FAT")
        << QStringLiteral("a:b*c?\"<>|") << QStringLiteral("a_b_c_____.m4a");
    QTest::newRow("control characters")
        << QStringLiteral("a\tb\nc\x7f") << QStringLiteral("a_b_c_.m4a");
    QTest::newRow("long, three-byte characters")
        << long_name << long_name.first(65) + QStringLiteral(".m4a"); // 195 + 4 bytes
    QTest::newRow("long, emoji with a skin tone")
        << thumbs.repeated(30) << thumbs.repeated(24) + QStringLiteral(".m4a"); // 192 + 4
    QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("录音.m4a");
    QTest::newRow("emoji") << QStringLiteral("🎤 歌") << QStringLiteral("🎤 歌.m4a");
    QTest::newRow("empty") << QString() << QStringLiteral("录音.m4a");
    QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("录音.m4a");
}

// What cannot stand in a file name is replaced, and the name with its
// extension fits in 200 bytes of UTF-8 without a character cut in two.
void RecordingSavingTest::suggestedNames() {
    QFETCH(QString, song_name);
    QFETCH(QString, file_name);
    const QString suggested = suggested_file_name(song_name, QStringLiteral(".m4a"));
    QCOMPARE(suggested, file_name);
    QVERIFY(suggested.toUtf8().size() <= kMaxSuggestedNameBytes);
}

void RecordingSavingTest::startingFolder_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("starting");

    QTest::newRow("Music") << QStringList{QStringLiteral("Music"), QStringLiteral("Downloads")}
                           << QStringLiteral("Music");
    QTest::newRow("no Music: Downloads")
        << QStringList{QStringLiteral("Downloads")} << QStringLiteral("Downloads");
    QTest::newRow("neither: home") << QStringList() << QString();
}

// With the desktop's default folders in a home of the test's own.
void RecordingSavingTest::startingFolder() {
    QFETCH(QStringList, folders);
    QFETCH(QString, starting);
    ScratchFolder scratch;
    const QString home = qt_path(scratch.path());
    for (const QString& folder : folders) {
        QVERIFY(QDir(home).mkdir(folder));
    }
    const QByteArray old_home = qgetenv("HOME");
    const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    const QString chosen = starting_folder();
    qputenv("HOME", old_home);
    if (old_config.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", old_config);
    }
    QCOMPARE(chosen, starting.isEmpty() ? home : QDir(home).filePath(starting));
}

QTEST_MAIN(RecordingSavingTest)
#include "recording_saving_test.moc"
