// The CGI host behind nginx: a reverse proxy in front of the stand-in
// service, as production web servers stand in front of the service. The
// pictures and recordings come from the stand-in itself, or from an https
// host (nginx again) whose certificate only the test's own mount namespace
// trusts.
#include "tests/app/app_test_support.h"
#include "tests/app/shown_flow.h"
#include "tests/support/nginx_front.h"
#include "tests/support/nginx_media_host.h"
#include "tests/support/trusting_namespace_main.h"
#include "tools/demo-service/media_addresses.h"

#include <optional>

using namespace velluno;
using namespace velluno::test;
using test_support::HttpVersion;
using test_support::NginxAnswers;
using test_support::NginxFront;
using test_support::NginxMediaHost;
using test_support::PassedOnTo;

namespace {

// Where the answers' pictures and recordings come from.
enum class MediaFrom { stand_in, https_http1_1, https_http2 };

constexpr std::size_t kSongsOnThreePages = 19;
constexpr auto kHomepageRequest = "/fcgi-bin/kg_ugc_get_homepage";
constexpr auto kSongRequest = "/fcgi-bin/kg_ugc_getdetail";

HttpVersion version_of(MediaFrom media) {
    return media == MediaFrom::https_http2 ? HttpVersion::http2 : HttpVersion::http1_1;
}

} // namespace

Q_DECLARE_METATYPE(NginxAnswers)
Q_DECLARE_METATYPE(MediaFrom)

class NginxFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void windowsShowWhatTheyShowWithoutIt_data();
    void windowsShowWhatTheyShowWithoutIt();
};

void NginxFlowTest::windowsShowWhatTheyShowWithoutIt_data() {
    QTest::addColumn<NginxAnswers>("answers");
    QTest::addColumn<MediaFrom>("media");
    // What nginx's log must show for the row to have tested what it says.
    QTest::addColumn<QString>("logged_request");
    QTest::addColumn<QString>("logged_detail");

    // The second page comes on the connection of the first.
    QTest::newRow("kept alive") << NginxAnswers::kept_alive << MediaFrom::stand_in
                                << QString::fromUtf8(kHomepageRequest)
                                << QStringLiteral("requests=2");
    // The song comes on a fresh connection, the one before it closed.
    QTest::newRow("closed between requests")
        << NginxAnswers::closed_between_requests << MediaFrom::stand_in
        << QString::fromUtf8(kSongRequest) << QStringLiteral("requests=1");
    QTest::newRow("chunked") << NginxAnswers::chunked << MediaFrom::stand_in
                             << QString::fromUtf8(kHomepageRequest)
                             << QStringLiteral("encoding=chunked");
    QTest::newRow("https media over HTTP/1.1")
        << NginxAnswers::kept_alive << MediaFrom::https_http1_1
        << QString::fromUtf8(kHomepageRequest) << QStringLiteral("requests=2");
    QTest::newRow("https media over HTTP/2")
        << NginxAnswers::kept_alive << MediaFrom::https_http2 << QString::fromUtf8(kHomepageRequest)
        << QStringLiteral("requests=2");
}

// The whole visit (query, paging, song, cover, a poll tick, the recording
// played) once straight to the stand-in and once through nginx: the windows
// show the same.
void NginxFlowTest::windowsShowWhatTheyShowWithoutIt() {
    QFETCH(NginxAnswers, answers);
    QFETCH(MediaFrom, media);
    QFETCH(QString, logged_request);
    QFETCH(QString, logged_detail);
    if (media != MediaFrom::stand_in) {
        VELLUNO_REQUIRE_TRUSTED_TEST_AUTHORITY();
    }
    const demo::SampleSinger* singer = singer_with_songs(kSongsOnThreePages);
    QVERIFY(singer != nullptr);
    LoopbackService stand_in;
    QVERIFY(stand_in.running());
    // The https host passes the requests for pictures and recordings on to
    // the stand-in; a second stand-in names them there in its answers.
    std::optional<NginxMediaHost> media_host;
    std::optional<LoopbackService> naming_media_host;
    if (media != MediaFrom::stand_in) {
        media_host.emplace(PassedOnTo{stand_in.hosts().cgi_host}, version_of(media),
                           test_support::namespace_trust().trusted);
        QVERIFY2(media_host->running(), "nginx did not start (scripts/install-deps installs it)");
        naming_media_host.emplace(media_host->origin());
        QVERIFY(naming_media_host->running());
    }
    const LoopbackService& service = naming_media_host ? *naming_media_host : stand_in;
    NginxFront front(service.hosts().cgi_host, answers);
    QVERIFY2(front.running(), "nginx did not start (scripts/install-deps installs it)");

    const ShownFlow direct = run_shown_flow(
        stand_in.hosts(), *singer, [] {}, RecordingPlay::played);
    bool every_close_confirmed = true;
    const auto between_steps = [&] {
        if (answers == NginxAnswers::closed_between_requests) {
            every_close_confirmed = front.close_kept_connections() && every_close_confirmed;
        }
    };
    const ServiceHosts through_nginx{front.host(), stand_in.hosts().web_host};
    const ShownFlow shown =
        run_shown_flow(through_nginx, *singer, between_steps, RecordingPlay::played);

    QVERIFY(every_close_confirmed);
    QVERIFY(shown.play_count_shown);
    QVERIFY(shown.status.isEmpty());
    QCOMPARE(shown.ended_state, QStringLiteral("播放完毕"));
    QCOMPARE(shown, direct);
    QVERIFY(front.logged(logged_request.toStdString(), logged_detail.toStdString()));
    if (media_host) {
        for (const std::string_view path :
             {demo::kAvatarPath, demo::kCoverPath, demo::kRecordingPath}) {
            QVERIFY2(media_host->logged(path, "status=20"), std::string(path).c_str());
        }
    }
}

VELLUNO_TRUSTING_TEST_MAIN(NginxFlowTest)
#include "nginx_flow_test.moc"
