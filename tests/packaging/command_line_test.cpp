// The command lines of velluno and velluno-demo-service, run as processes:
// exit status, standard output and standard error.
#include "tests/packaging/process_run.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace velluno::test;

namespace {

constexpr auto kProgram = VELLUNO_PROGRAM;
constexpr auto kService = VELLUNO_DEMO_SERVICE;
constexpr auto kVersion = VELLUNO_VERSION;
constexpr int kUsageExitStatus = 2;
constexpr int kStartWaitMs = 60000;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString try_help(const char* program) {
    return QStringLiteral("Try '%1 --help' for the options.\n").arg(text(program));
}

// A program's complaint about one option value, as it writes it to standard error.
QString complaint(const char* program, const char* problem) {
    return QStringLiteral("%1: %2\n").arg(text(program), text(problem)) + try_help(program);
}

QString escaped(const char* text_to_match) {
    return QRegularExpression::escape(text(text_to_match));
}

const QString kVelluno = QStringLiteral("velluno");
const QString kDemoService = QStringLiteral("velluno-demo-service");

// The help of velluno: usage, description and every option with its meaning.
const QString kVellunoHelp =
    escaped("Usage: velluno [options]\nShows a karaoke service singer's profile card") +
    QStringLiteral(".*") + escaped("--cgi-host <HOST[:PORT]>  Host of the service's JSONP") +
    QStringLiteral(".*") + escaped("--web-host <HOST[:PORT]>  Host of the service's share") +
    QStringLiteral(".*");

const QString kServiceHelp = escaped("Usage: velluno-demo-service [options]\nThe stand-in") +
                             QStringLiteral(".*") + escaped("--port <N>") + QStringLiteral(".*");

void add_row(const char* tag, const QString& program, const QStringList& arguments, int exit_status,
             const QString& output_pattern, const QString& errors) {
    QTest::newRow(tag) << program << arguments << exit_status << output_pattern << errors;
}

// A run that answers on standard output and ends with status 0.
void answer_row(const char* tag, const QString& program, const QStringList& arguments,
                const QString& output_pattern) {
    add_row(tag, program, arguments, 0, output_pattern, QString());
}

// A run that refuses an option: status 2, the message alone on standard error.
void refusal_row(const char* tag, const QString& program, const QStringList& arguments,
                 const char* problem) {
    const QByteArray name = program.toUtf8();
    add_row(tag, program, arguments, kUsageExitStatus, QString(),
            complaint(name.constData(), problem));
}

QString version_of(const QString& program) {
    return QRegularExpression::escape(program + QLatin1Char(' ') + text(kVersion) +
                                      QLatin1Char('\n'));
}

QString path_of(const QString& program) {
    return program == kVelluno ? text(kProgram) : text(kService);
}

} // namespace

class CommandLineTest final : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutOpeningAWindow_data();
    void answersWithoutOpeningAWindow();
    void noDisplayIsToldInOneLine_data();
    void noDisplayIsToldInOneLine();
    void serviceListensOnTheGivenPortUntilStopped();
    void serviceSaysWhichPortIsTaken();
};

void CommandLineTest::answersWithoutOpeningAWindow_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit_status");
    QTest::addColumn<QString>("output_pattern");
    QTest::addColumn<QString>("errors");

    answer_row("help", kVelluno, {QStringLiteral("--help")}, kVellunoHelp);
    answer_row("help, short", kVelluno, {QStringLiteral("-h")}, kVellunoHelp);
    answer_row("help shows the build-time hosts", kVelluno, {QStringLiteral("--help")},
               QStringLiteral(".*\\(default: [^)]+\\)\\..*\\(default: [^)]+\\)\\..*"));
    answer_row("version", kVelluno, {QStringLiteral("--version")}, version_of(kVelluno));
    answer_row("version, short", kVelluno, {QStringLiteral("-v")}, version_of(kVelluno));
    answer_row("good hosts: names with and without port", kVelluno,
               {QStringLiteral("--cgi-host"), QStringLiteral("cgi.example.org:8080"),
                QStringLiteral("--web-host=www.example.org"), QStringLiteral("--version")},
               version_of(kVelluno));
    answer_row("good hosts: IPv4 and bracketed IPv6 with ports", kVelluno,
               {QStringLiteral("--cgi-host=127.0.0.1:1"), QStringLiteral("--web-host=[::1]:65535"),
                QStringLiteral("--version")},
               version_of(kVelluno));

    refusal_row("empty host", kVelluno, {QStringLiteral("--cgi-host=")},
                "--cgi-host: the host is empty; give HOST or HOST:PORT");
    refusal_row("port 0", kVelluno, {QStringLiteral("--cgi-host"), QStringLiteral("127.0.0.1:0")},
                "--cgi-host: the port 0 is out of range (1 to 65535)");
    refusal_row("port 70000", kVelluno,
                {QStringLiteral("--web-host"), QStringLiteral("example.org:70000")},
                "--web-host: the port 70000 is out of range (1 to 65535)");
    refusal_row("port past every integer", kVelluno,
                {QStringLiteral("--web-host=example.org:99999999999999999999")},
                "--web-host: the port 99999999999999999999 is out of range (1 to 65535)");
    refusal_row("port not a number", kVelluno, {QStringLiteral("--cgi-host=example.org:http")},
                "--cgi-host: the port \"http\" is not a number");
    refusal_row("colon without port", kVelluno, {QStringLiteral("--cgi-host=example.org:")},
                "--cgi-host: no port follows the colon");
    refusal_row("port without host", kVelluno, {QStringLiteral("--cgi-host=:8080")},
                "--cgi-host: no host name stands before the port");
    refusal_row("scheme", kVelluno,
                {QStringLiteral("--cgi-host"), QStringLiteral("http://example.org")},
                "--cgi-host: \"http://example.org\" carries a scheme; give the host alone, as in "
                "example.org:8080");
    refusal_row("space inside", kVelluno,
                {QStringLiteral("--web-host"), QStringLiteral("example .org")},
                "--web-host: \"example .org\" contains white space");
    refusal_row("trailing space", kVelluno, {QStringLiteral("--web-host"), QStringLiteral("a:80 ")},
                "--web-host: \"a:80 \" contains white space");
    refusal_row("path after the host", kVelluno, {QStringLiteral("--cgi-host=example.org/cgi")},
                "--cgi-host: \"example.org/cgi\" is not a host name (letters, digits, '-', '.' and "
                "'_' only)");
    refusal_row("IPv6 without brackets", kVelluno, {QStringLiteral("--cgi-host=::1")},
                "--cgi-host: an IPv6 address needs brackets, as in [::1]:8080");
    refusal_row("IPv6 bracket left open", kVelluno, {QStringLiteral("--cgi-host=[::1:80")},
                "--cgi-host: the IPv6 address has no closing ']'");
    refusal_row("IPv6 brackets around a name", kVelluno, {QStringLiteral("--web-host=[zz]")},
                "--web-host: [zz] is not an IPv6 address");
    refusal_row("IPv6 followed by more than a port", kVelluno,
                {QStringLiteral("--web-host=[::1]x:80")},
                "--web-host: only a port may follow the IPv6 address, not \"x:80\"");
    refusal_row("bad host wins over help", kVelluno,
                {QStringLiteral("--help"), QStringLiteral("--cgi-host=127.0.0.1:0")},
                "--cgi-host: the port 0 is out of range (1 to 65535)");
    refusal_row("host option without value", kVelluno, {QStringLiteral("--cgi-host")},
                "Missing value after '--cgi-host'.");
    refusal_row("unknown option", kVelluno, {QStringLiteral("--port=1")}, "Unknown option 'port'.");
    refusal_row("stray argument", kVelluno, {QStringLiteral("example.org")},
                "unexpected argument \"example.org\"");

    answer_row("service help", kDemoService, {QStringLiteral("--help")}, kServiceHelp);
    answer_row("service version", kDemoService, {QStringLiteral("--version")},
               version_of(kDemoService));
    refusal_row("service port 70000", kDemoService,
                {QStringLiteral("--port"), QStringLiteral("70000")},
                "--port: \"70000\" is not a port from 0 to 65535");
    refusal_row("service port negative", kDemoService,
                {QStringLiteral("--port"), QStringLiteral("-1")},
                "--port: \"-1\" is not a port from 0 to 65535");
    refusal_row("service port empty", kDemoService, {QStringLiteral("--port=")},
                "--port: \"\" is not a port from 0 to 65535");
    refusal_row("service port with space", kDemoService, {QStringLiteral("--port= 80")},
                "--port: \" 80\" is not a port from 0 to 65535");
    refusal_row("service host options belong to velluno", kDemoService,
                {QStringLiteral("--cgi-host=127.0.0.1:80")}, "Unknown option 'cgi-host'.");
}

// No display is to be had, so any window would end the program otherwise.
void CommandLineTest::answersWithoutOpeningAWindow() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exit_status);
    QFETCH(QString, output_pattern);
    QFETCH(QString, errors);

    const ProcessRun run = run_process(path_of(program), arguments, environment_without_display());

    QVERIFY2(run.finished, qPrintable(run.errors));
    QCOMPARE(run.errors, errors);
    const QRegularExpression expected(QRegularExpression::anchoredPattern(output_pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(expected.match(run.output).hasMatch(), qPrintable(run.output));
    QCOMPARE(run.exit_status, exit_status);
}

// Where no display can be opened the program says so in one line and ends
// with status 1, instead of Qt's reasons and an abort.
void CommandLineTest::noDisplayIsToldInOneLine_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display"); // DISPLAY; empty: not set
    QTest::addColumn<QString>("named");   // the display the line names

    const QString not_set = QStringLiteral("（未设置）");
    QTest::newRow("X11 without DISPLAY") << QStringLiteral("xcb") << QString() << not_set;
    QTest::newRow("X11 display nobody serves")
        << QStringLiteral("xcb") << QStringLiteral(":4242") << QStringLiteral(":4242");
    QTest::newRow("Wayland without WAYLAND_DISPLAY")
        << QStringLiteral("wayland") << QString() << not_set;
}

void CommandLineTest::noDisplayIsToldInOneLine() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, named);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }

    const ProcessRun run = run_process(text(kProgram), {}, environment);

    QVERIFY2(run.finished, qPrintable(run.errors));
    QCOMPARE(
        run.errors,
        QStringLiteral("velluno: 无法打开显示 %1: set DISPLAY or WAYLAND_DISPLAY\n").arg(named));
    QCOMPARE(run.output, QString());
    QCOMPARE(run.exit_status, 1);
}

// --port 0 picks a free port; the first line names it once the service listens there.
void CommandLineTest::serviceListensOnTheGivenPortUntilStopped() {
    QProcess service;
    service.start(text(kService), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(service.waitForStarted(kStartWaitMs));
    while (!service.canReadLine() && service.waitForReadyRead(kStartWaitMs)) {
    }
    const QString first_line = QString::fromUtf8(service.readLine());
    static const QRegularExpression announcement(
        QStringLiteral("^Stand-in karaoke service on http://127\\.0\\.0\\.1:"
                       "(\\d+) \\(Ctrl-C stops it\\)\\.\\n$"));
    const QRegularExpressionMatch announced = announcement.match(first_line);
    QVERIFY2(announced.hasMatch(), qPrintable(first_line));

    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), announced.captured(1).toUShort());
    QVERIFY(client.waitForConnected(kStartWaitMs));

    service.terminate();
    QVERIFY(service.waitForFinished(kStartWaitMs));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
}

void CommandLineTest::serviceSaysWhichPortIsTaken() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost));
    const QString port = QString::number(holder.serverPort());

    const ProcessRun run = run_process(text(kService), {QStringLiteral("--port"), port},
                                       QProcessEnvironment::systemEnvironment());

    QVERIFY(run.finished);
    QCOMPARE(run.errors, QStringLiteral("velluno-demo-service: cannot listen on 127.0.0.1:%1; is "
                                        "another program using that port?\n")
                             .arg(port));
    QCOMPARE(run.output, QString());
    QCOMPARE(run.exit_status, 1);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
