// Recordings from an https host behind nginx, over HTTP/1.1 and HTTP/2, with
// a certificate of a throwaway authority that only this test's private mount
// namespace trusts.

#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/reading/display_text.h"
#include "tests/app/app_test_support.h"
#include "tests/support/nginx_media_host.h"
#include "tests/support/trusting_namespace_main.h"

#include <QFile>
#include <QLabel>
#include <QMediaPlayer>

#include <curl/curl.h>
#include <memory>

using namespace velluno;
using namespace velluno::test;
using test_support::FilesIn;
using test_support::HttpVersion;
using test_support::NginxMediaHost;
using test_support::ServerCertificate;

Q_DECLARE_METATYPE(HttpVersion)

namespace {

// Generous: sanitizers slow the decoders, and the sink plays in real time.
constexpr int kPlayWaitMs = 30000;
constexpr auto kSongName = "远方的歌";
constexpr auto kRecording = "tones.m4a";
constexpr long kPartialContent = 206;
constexpr auto kFirstBytes = "0-99";
constexpr qsizetype kFirstByteCount = 100;

QString recordings_folder() {
    return QStringLiteral(VELLUNO_TEST_RECORDINGS_DIR);
}

NginxMediaHost media_host(HttpVersion version, const ServerCertificate& certificate) {
    return NginxMediaHost(FilesIn{recordings_folder().toStdString()}, version, certificate);
}

// A song-detail answer naming the recording at `address`.
Text song_answer(const std::string& address) {
    return text_from_display(QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") +
                             QString::fromUtf8(kSongName) + QStringLiteral("\",\n\"playurl\":\"") +
                             QString::fromStdString(address) +
                             QStringLiteral("\",\n\"play_num\":1\n})"));
}

QMediaPlayer* player_of(const InfoWindow& window) {
    return window.findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
}

QString shown_state(const InfoWindow& window) {
    return find_control<QLabel>(window, "播放状态")->text();
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

size_t collect(char* data, size_t size, size_t count, void* body) {
    const size_t bytes = size * count;
    static_cast<QByteArray*>(body)->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// What libcurl, left to choose the HTTP it speaks, made of a range request.
struct RangeExchange {
    CURLcode result = CURLE_FAILED_INIT;
    long status = 0;
    long http_version = 0;
    QByteArray body;
};

RangeExchange get_range(const std::string& address, const char* range) {
    RangeExchange exchange;
    const std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        return exchange;
    }
    curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_RANGE, range);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &exchange.body);
    exchange.result = curl_easy_perform(handle.get());
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &exchange.status);
    curl_easy_getinfo(handle.get(), CURLINFO_HTTP_VERSION, &exchange.http_version);
    return exchange;
}

} // namespace

class HttpsMediaTest final : public QObject {
    Q_OBJECT

private slots:
    void hostSpeaksItsHttpAndAnswersRanges_data();
    void hostSpeaksItsHttpAndAnswersRanges();
    void playerPlaysTheRecordingToItsEnd_data();
    void playerPlaysTheRecordingToItsEnd();
    void untrustedHostFailsTheSecureConnection();
};

void HttpsMediaTest::hostSpeaksItsHttpAndAnswersRanges_data() {
    QTest::addColumn<HttpVersion>("version");
    QTest::addColumn<long>("curl_version");
    // As nginx logs it.
    QTest::addColumn<QString>("protocol");
    QTest::newRow("HTTP/1.1") << HttpVersion::http1_1 << long{CURL_HTTP_VERSION_1_1}
                              << QStringLiteral("HTTP/1.1");
    QTest::newRow("HTTP/2") << HttpVersion::http2 << long{CURL_HTTP_VERSION_2_0}
                            << QStringLiteral("HTTP/2.0");
}

// libcurl trusts the host, and negotiates HTTP/2 where the host offers it: a
// host that fell back to HTTP/1.1 would leave the HTTP/2 rows untested.
void HttpsMediaTest::hostSpeaksItsHttpAndAnswersRanges() {
    QFETCH(HttpVersion, version);
    QFETCH(long, curl_version);
    QFETCH(QString, protocol);
    VELLUNO_REQUIRE_TRUSTED_TEST_AUTHORITY();
    QVERIFY2((curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_HTTP2) != 0,
             "libcurl was built without HTTP/2 (nghttp2)");
    QFile recording(recordings_folder() + QLatin1Char('/') + QString::fromUtf8(kRecording));
    QVERIFY2(recording.open(QIODevice::ReadOnly), "the test recordings were not made");
    NginxMediaHost media = media_host(version, test_support::namespace_trust().trusted);
    QVERIFY2(media.running(), "nginx did not start (scripts/install-deps installs it)");

    const RangeExchange exchange = get_range(media.origin() + "/" + kRecording, kFirstBytes);

    QVERIFY2(exchange.result == CURLE_OK, curl_easy_strerror(exchange.result));
    QCOMPARE(exchange.status, kPartialContent);
    QCOMPARE(exchange.http_version, curl_version);
    QCOMPARE(exchange.body, recording.read(kFirstByteCount));
    QVERIFY(media.logged(std::string("/") + kRecording,
                         "protocol=" + protocol.toStdString() + " status=206"));
}

void HttpsMediaTest::playerPlaysTheRecordingToItsEnd_data() {
    QTest::addColumn<HttpVersion>("version");
    QTest::newRow("HTTP/1.1") << HttpVersion::http1_1;
    QTest::newRow("HTTP/2") << HttpVersion::http2;
}

// Streamed by GStreamer's web source, which trusts the host through GnuTLS:
// the position advances and the player reaches the end.
void HttpsMediaTest::playerPlaysTheRecordingToItsEnd() {
    QFETCH(HttpVersion, version);
    VELLUNO_REQUIRE_TRUSTED_TEST_AUTHORITY();
    NginxMediaHost media = media_host(version, test_support::namespace_trust().trusted);
    QVERIFY2(media.running(), "nginx did not start (scripts/install-deps installs it)");
    InfoWindow window;

    play_in_window(window, song_answer(media.origin() + "/" + kRecording));

    QTRY_VERIFY2_WITH_TIMEOUT(player_of(window) != nullptr && player_of(window)->position() > 0,
                              qPrintable(shown_state(window)), kPlayWaitMs);
    QCOMPARE(shown_state(window), QStringLiteral("正在播放：") + QString::fromUtf8(kSongName));
    QTRY_COMPARE_WITH_TIMEOUT(player_of(window)->mediaStatus(), QMediaPlayer::EndOfMedia,
                              kPlayWaitMs);
    QCOMPARE(shown_state(window), QStringLiteral("播放完毕"));
    QVERIFY2(player_of(window)->sourceDevice() == nullptr,
             "played from memory: streaming from the host failed");
    QVERIFY(media.logged(std::string("/") + kRecording, "status=20"));
}

// A host whose authority no trust file holds: neither the stream nor the
// whole-recording fetch gets through, and 播放状态 says why.
void HttpsMediaTest::untrustedHostFailsTheSecureConnection() {
    VELLUNO_REQUIRE_TRUSTED_TEST_AUTHORITY();
    NginxMediaHost media =
        media_host(HttpVersion::http2, test_support::namespace_trust().untrusted);
    QVERIFY2(media.running(), "nginx did not start (scripts/install-deps installs it)");
    InfoWindow window;

    play_in_window(window, song_answer(media.origin() + "/" + kRecording));

    QTRY_VERIFY_WITH_TIMEOUT(shown_state(window).startsWith(QStringLiteral("播放失败")),
                             kPlayWaitMs);
    QCOMPARE(shown_state(window), QStringLiteral("播放失败：无法与 %1 建立安全连接")
                                      .arg(QString::fromStdString(media.host())));
    QVERIFY(player_of(window) == nullptr ||
            player_of(window)->playbackState() != QMediaPlayer::PlayingState);
}

VELLUNO_TRUSTING_TEST_MAIN(HttpsMediaTest)
#include "https_media_test.moc"
