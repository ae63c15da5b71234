// The player's own requests behind a real forward proxy (tinyproxy): they go
// where the exchanges with the service would go, by the same variables.
#include "app/info_window/info_window.h"
#include "app/info_window/playback.h"
#include "app/reading/display_text.h"
#include "tests/app/app_test_support.h"
#include "tests/app/recording_server.h"
#include "tests/support/tinyproxy.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QtTest>

#include <array>
#include <cstdlib>
#include <memory>

using namespace velluno;
using namespace velluno::test;
using test_support::TinyProxy;

namespace {

// Timeout for every wait on the player in both tests, whether it is waiting for playback to start
// or for the failure sentence to appear.
constexpr int kPlayWaitMs = 30000;
constexpr auto kSongName = "代理后面的歌";
constexpr auto kProxyMark = "PROXY";
// Cleared before and after each test, so a variable set by one row (or already present where the
// tests run) cannot steer a later row; some names appear in both lowercase and uppercase
// spellings.
constexpr std::array kProxyVariables{"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                     "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Builds the display text of a song-detail answer, a jsopgetsonginfo(...) call wrapping an object
// whose playurl is the given address, which play_in_window then plays.
Text song_answer(const QUrl& address) {
    return text_from_display(QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") +
                             QString::fromUtf8(kSongName) + QStringLiteral("\",\n\"playurl\":\"") +
                             address.toString() + QStringLiteral("\",\n\"play_num\":1\n})"));
}

// Finds the window's player by its object name; the result can be null, which is why the test
// checks it before use.
QMediaPlayer* player_of(const InfoWindow& window) {
    return window.findChild<QMediaPlayer*>(QStringLiteral("超文本浏览框1"));
}

void clear_proxy_variables() {
    for (const char* name : kProxyVariables) {
        unsetenv(name);
    }
}

} // namespace

// Each test runs with a freshly started proxy and a cleared proxy environment, while the recording
// server lives for the whole run.
class PlayerProxyTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordingGoesWhereExchangesGo_data();
    void recordingGoesWhereExchangesGo();
    void proxyDownIsNamed();

private:
    RecordingServer m_server;
    std::unique_ptr<TinyProxy> m_proxy;
};

// The server is started once for the whole run; if it is not running, nothing else can pass.
void PlayerProxyTest::initTestCase() {
    QVERIFY(m_server.running());
}

// The proxy is started anew for each test, so its request log holds only this test's requests, and
// proxyDownIsNamed stopping it cannot leave later tests without one.
void PlayerProxyTest::init() {
    clear_proxy_variables();
    m_proxy = std::make_unique<TinyProxy>();
    QVERIFY2(m_proxy->running(), "tinyproxy did not start (scripts/install-deps installs it)");
}

// Clearing again after the test keeps a variable that points at the destroyed proxy from reaching
// later tests in the same process.
void PlayerProxyTest::cleanup() {
    clear_proxy_variables();
    m_proxy.reset();
}

void PlayerProxyTest::recordingGoesWhereExchangesGo_data() {
    QTest::addColumn<QStringList>("variables"); // PROXY stands for the proxy's address
    QTest::addColumn<bool>("through_proxy");

    // all_proxy is used when http_proxy is absent; the first no_proxy row exempts the server's
    // host exactly, the next exempts its whole network by a /8 range under the uppercase name, and
    // https_proxy is expected to be passed by because the recording's address is http.
    QTest::newRow("http_proxy") << QStringList{QStringLiteral("http_proxy=PROXY")} << true;
    QTest::newRow("all_proxy stands in") << QStringList{QStringLiteral("all_proxy=PROXY")} << true;
    QTest::newRow("no_proxy exempts the server")
        << QStringList{QStringLiteral("http_proxy=PROXY"), QStringLiteral("no_proxy=127.0.0.1")}
        << false;
    QTest::newRow("no_proxy exempts the network")
        << QStringList{QStringLiteral("http_proxy=PROXY"), QStringLiteral("NO_PROXY=127.0.0.0/8")}
        << false;
    QTest::newRow("https_proxy is for https")
        << QStringList{QStringLiteral("https_proxy=PROXY")} << false;
}

// The recording streams (the player's web source, not the whole-recording
// fetch) through the proxy, or past it.
void PlayerProxyTest::recordingGoesWhereExchangesGo() {
    QFETCH(QStringList, variables);
    QFETCH(bool, through_proxy);
    // Each entry is split at its first '=': section 0 is the variable's name, the rest is its
    // value with PROXY replaced by the proxy's address. For example, "http_proxy=PROXY" sets
    // http_proxy to the proxy's address. The variables are set before the window and its player
    // exist.
    for (const QString& variable : variables) {
        const QString value =
            variable.section(QLatin1Char('='), 1)
                .replace(QLatin1String(kProxyMark), QString::fromStdString(m_proxy->address()));
        setenv(qPrintable(variable.section(QLatin1Char('='), 0, 0)), qPrintable(value), 1);
    }
    const QUrl address = m_server.address(QStringLiteral("tones.wav"));
    InfoWindow window;

    play_in_window(window, song_answer(address));

    QMediaPlayer* player = player_of(window);
    QVERIFY(player != nullptr);
    // A position above zero means the recording really arrived, by whichever route the row
    // expects.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, kPlayWaitMs);
    // A null source device means the player streamed from the address itself rather than from
    // bytes fetched whole, so any request the proxy logged is the player's own.
    QVERIFY2(player->sourceDevice() == nullptr, "played from a whole-recording fetch");
    const std::string url = address.toString().toStdString();
    // Through the proxy, its log must hold the recording's full address; past the proxy, no
    // request for that address may appear at all.
    if (through_proxy) {
        QVERIFY(m_proxy->saw_request_for(url));
    } else {
        QVERIFY(!m_proxy->has_seen_request_for(url));
    }
}

// As for the exchanges, the host that cannot be reached is the proxy.
void PlayerProxyTest::proxyDownIsNamed() {
    // After stop() the proxy's address is still known and put in http_proxy, so the player is sent
    // to a port where nothing answers.
    QVERIFY(m_proxy->stop());
    setenv("http_proxy", m_proxy->address().c_str(), 1);
    InfoWindow window;
    const auto* state = find_control<QLabel>(window, "播放状态");

    play_in_window(window, song_answer(m_server.address(QStringLiteral("tones.wav"))));

    // The expected sentence names the proxy's host, not the recording server's.
    const QString sentence =
        QStringLiteral("播放失败：无法连接 ") + QString::fromStdString(m_proxy->host());
    QTRY_COMPARE_WITH_TIMEOUT(state->text(), sentence, kPlayWaitMs);
}

QTEST_MAIN(PlayerProxyTest)
#include "player_proxy_test.moc"
