// The program talks to a service on IPv6: --cgi-host [::1]:PORT and a web
// host on [::1], end to end.
#include "app/command_line.h"
#include "tests/app/app_test_support.h"
#include "tests/app/shown_flow.h"

#include <QtTest>

using namespace velluno;
using namespace velluno::test;

namespace {

constexpr std::size_t kSongsOnThreePages = 19;

} // namespace

class Ipv6FlowTest final : public QObject {
    Q_OBJECT

private slots:
    void windowsShowWhatTheyShowOverIpv4();
};

// The same visit against the stand-in on 127.0.0.1 and on ::1, the hosts of
// the second given on the command line as a user gives them: the windows
// show the same, only the share links name the IPv6 web host.
void Ipv6FlowTest::windowsShowWhatTheyShowOverIpv4() {
    const demo::SampleSinger* singer = singer_with_songs(kSongsOnThreePages);
    QVERIFY(singer != nullptr);
    LoopbackService ipv4_service;
    QVERIFY(ipv4_service.running());
    demo::DemoService ipv6_service;
    const int port = ipv6_service.start(0, demo::Loopback::ipv6);
    QVERIFY2(port > 0, "no IPv6 loopback on this machine");
    const QString ipv6_host = QStringLiteral("[::1]:%1").arg(port);
    QCOMPARE(QString::fromStdString(ipv6_service.host()), ipv6_host);

    const CommandLine command_line =
        read_command_line({QStringLiteral("velluno"), QStringLiteral("--cgi-host"), ipv6_host,
                           QStringLiteral("--web-host"), ipv6_host},
                          ServiceHosts{});
    QVERIFY2(command_line.hosts.has_value(), qPrintable(command_line.output));

    const ShownFlow over_ipv4 = run_shown_flow(ipv4_service.hosts(), *singer);
    const ShownFlow over_ipv6 = run_shown_flow(*command_line.hosts, *singer);

    QVERIFY2(over_ipv6.status.isEmpty(), qPrintable(over_ipv6.status));
    QVERIFY(!over_ipv6.avatar.isNull());
    QVERIFY(!over_ipv6.cover.isNull());
    QVERIFY(over_ipv6.rows.size() >= static_cast<qsizetype>(kSongsOnThreePages));
    QVERIFY(over_ipv6.rows.front().join(QString()).contains(ipv6_host));
    QVERIFY(over_ipv6.status.isEmpty());
    QCOMPARE(with_host_replaced(over_ipv6, ipv6_host,
                                QString::fromStdString(ipv4_service.hosts().web_host)),
             over_ipv4);
}

QTEST_MAIN(Ipv6FlowTest)
#include "ipv6_flow_test.moc"
