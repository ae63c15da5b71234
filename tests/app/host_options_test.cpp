// The program started with --cgi-host and --web-host talks to the hosts given
// there, not to the ones it was built with.
#include "app/command_line.h"
#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "tests/app/app_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace velluno;
using namespace velluno::test;

namespace {

constexpr auto kNameCaption = "歌名：";
// Share links are only built and read back, never requested, so any name serves.
constexpr auto kWebHost = "share.velluno.test:8080";
constexpr std::size_t kSongs = 3;

} // namespace

class HostOptionsTest final : public QObject {
    Q_OBJECT

private slots:
    void requestsGoToTheHostsOfTheCommandLine();
};

// The build-time hosts point at a port that refuses every connection, so each
// answer the windows show came from the service named on the command line.
void HostOptionsTest::requestsGoToTheHostsOfTheCommandLine() {
    const demo::SampleSinger* singer = singer_with_songs(kSongs);
    QVERIFY(singer != nullptr);
    LoopbackService service;
    QVERIFY(service.running());
    const RefusingPort build_time_port;
    QVERIFY(build_time_port.bound());
    const ServiceHosts build_time{build_time_port.host(), build_time_port.host()};

    const CommandLine command_line =
        read_command_line({QStringLiteral("velluno"), QStringLiteral("--cgi-host"),
                           QString::fromStdString(service.hosts().cgi_host),
                           QStringLiteral("--web-host=") + QString::fromUtf8(kWebHost)},
                          build_time);
    QVERIFY2(command_line.hosts.has_value(), qPrintable(command_line.output));
    MainWindow window(*command_line.hosts);
    window.show();
    query_homepage(window, homepage_address(singer->uid));

    auto& list = *find_control<QTableView>(window, "超级列表框1");
    QTRY_COMPARE(row_count(list), static_cast<int>(kSongs) + 1);
    const demo::SampleSong& song = singer->songs.front();
    QCOMPARE(shown_cell(list, 0, 2),
             QStringLiteral("http://%1/play.html?s=%2")
                 .arg(QString::fromUtf8(kWebHost), QString::fromStdString(song.shareid)));

    // The song's details come from the CGI host, for the shareid read back from
    // a link on the web host.
    const NoticeAnswerer notice_answerer;
    click_at(list, row_point(list, 0));
    QTRY_VERIFY(open_info_window() != nullptr);
    QTRY_COMPARE(find_control<QLabel>(*open_info_window(), "标签1")->text(),
                 QString::fromUtf8(kNameCaption) + QString::fromStdString(song.title));
}

QTEST_MAIN(HostOptionsTest)
#include "host_options_test.moc"
