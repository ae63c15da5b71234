// The windows behind a forward proxy: a real tinyproxy, named by http_proxy.
#include "app/main_window/main_window.h"
#include "app/texts/control_names.h"
#include "tests/app/app_test_support.h"
#include "tests/app/shown_flow.h"
#include "tests/app/shown_texts.h"
#include "tests/support/tinyproxy.h"

#include <QLabel>
#include <QtTest>

#include <cstdlib>

using namespace velluno;
using namespace velluno::test;
using test_support::TinyProxy;

namespace {

constexpr std::size_t kSongsOnTwoPages = 9;

} // namespace

class ProxyWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void visitThroughTheProxyShowsWhatADirectOneShows();
    void proxyDownIsNamedOnTheStatusLine();

private:
    std::unique_ptr<TinyProxy> m_proxy;
};

void ProxyWindowTest::init() {
    m_proxy = std::make_unique<TinyProxy>();
    QVERIFY2(m_proxy->running(), "tinyproxy did not start (scripts/install-deps installs it)");
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
}

void ProxyWindowTest::cleanup() {
    unsetenv("http_proxy");
    m_proxy.reset();
}

// Every exchange of the visit (the query, the pages, the avatar, the song and
// its cover) goes through the proxy, and the windows show what they show
// without it.
void ProxyWindowTest::visitThroughTheProxyShowsWhatADirectOneShows() {
    const demo::SampleSinger* singer = singer_with_songs(kSongsOnTwoPages);
    QVERIFY(singer != nullptr);
    LoopbackService service;
    QVERIFY(service.running());
    const ShownFlow direct = run_shown_flow(service.hosts(), *singer);

    setenv("http_proxy", m_proxy->address().c_str(), 1);
    const ShownFlow through_proxy = run_shown_flow(service.hosts(), *singer);

    QCOMPARE(through_proxy, direct);
    const std::string cgi = "http://" + service.hosts().cgi_host;
    QVERIFY(m_proxy->saw_request_for(cgi + "/fcgi-bin/kg_ugc_get_homepage?"));
    QVERIFY(m_proxy->saw_request_for(cgi + "/fcgi-bin/kg_ugc_getdetail?"));
}

// With the proxy stopped, the host that cannot be reached is the proxy, not
// the service behind it.
void ProxyWindowTest::proxyDownIsNamedOnTheStatusLine() {
    const demo::SampleSinger* singer = singer_with_songs(kSongsOnTwoPages);
    QVERIFY(singer != nullptr);
    LoopbackService service;
    QVERIFY(service.running());
    QVERIFY(m_proxy->stop());
    setenv("http_proxy", m_proxy->address().c_str(), 1);

    MainWindow window(service.hosts());
    window.show();
    query_homepage(window, homepage_address(singer->uid));

    QCOMPARE(find_control<QLabel>(window, main_window_controls::kStatusLine)->text(),
             QString::fromUtf8(kQueryCannotConnect) + QString::fromStdString(m_proxy->host()));
}

QTEST_MAIN(ProxyWindowTest)
#include "proxy_window_test.moc"
