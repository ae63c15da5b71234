// The CGI host behind nginx: a reverse proxy in front of the stand-in
// service, as production web servers stand in front of the service.
#include "tests/app/app_test_support.h"
#include "tests/app/shown_flow.h"
#include "tests/support/nginx_front.h"

#include <QtTest>

using namespace velluno;
using namespace velluno::test;
using test_support::NginxAnswers;
using test_support::NginxFront;

Q_DECLARE_METATYPE(NginxAnswers)

namespace {

constexpr std::size_t kSongsOnThreePages = 19;
constexpr auto kHomepageRequest = "/fcgi-bin/kg_ugc_get_homepage";
constexpr auto kSongRequest = "/fcgi-bin/kg_ugc_getdetail";

} // namespace

class NginxFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void windowsShowWhatTheyShowWithoutIt_data();
    void windowsShowWhatTheyShowWithoutIt();
};

void NginxFlowTest::windowsShowWhatTheyShowWithoutIt_data() {
    QTest::addColumn<NginxAnswers>("answers");
    // What nginx's log must show for the row to have tested what it says.
    QTest::addColumn<QString>("logged_request");
    QTest::addColumn<QString>("logged_detail");

    // The second page comes on the connection of the first.
    QTest::newRow("kept alive") << NginxAnswers::kept_alive << QString::fromUtf8(kHomepageRequest)
                                << QStringLiteral("requests=2");
    // The song comes on a fresh connection, the one before it closed.
    QTest::newRow("closed between requests")
        << NginxAnswers::closed_between_requests << QString::fromUtf8(kSongRequest)
        << QStringLiteral("requests=1");
    QTest::newRow("chunked") << NginxAnswers::chunked << QString::fromUtf8(kHomepageRequest)
                             << QStringLiteral("encoding=chunked");
}

// The whole visit (query, paging, song, cover, a poll tick) once straight to
// the stand-in and once through nginx: the windows show the same.
void NginxFlowTest::windowsShowWhatTheyShowWithoutIt() {
    QFETCH(NginxAnswers, answers);
    QFETCH(QString, logged_request);
    QFETCH(QString, logged_detail);
    const demo::SampleSinger* singer = singer_with_songs(kSongsOnThreePages);
    QVERIFY(singer != nullptr);
    LoopbackService service;
    QVERIFY(service.running());
    NginxFront front(service.hosts().cgi_host, answers);
    QVERIFY2(front.running(), "nginx did not start (scripts/install-deps installs it)");

    const ShownFlow direct = run_shown_flow(service.hosts(), *singer);
    bool every_close_confirmed = true;
    const auto between_steps = [&] {
        if (answers == NginxAnswers::closed_between_requests) {
            every_close_confirmed = front.close_kept_connections() && every_close_confirmed;
        }
    };
    const ServiceHosts through_nginx{front.host(), service.hosts().web_host};
    const ShownFlow shown = run_shown_flow(through_nginx, *singer, between_steps);

    QVERIFY(every_close_confirmed);
    QVERIFY(shown.play_count_shown);
    QVERIFY(shown.status.isEmpty());
    QCOMPARE(shown, direct);
    QVERIFY(front.logged(logged_request.toStdString(), logged_detail.toStdString()));
}

QTEST_MAIN(NginxFlowTest)
#include "nginx_flow_test.moc"
