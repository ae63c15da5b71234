// velluno-demo-service [--port N]: the stand-in karaoke service on 127.0.0.1
// until Ctrl-C (SIGINT) or SIGTERM.
#include "tools/demo-service/demo_service.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

constexpr int kDefaultPort = 18653;
constexpr int kUsageExitStatus = 2;
constexpr auto kProgramName = "velluno-demo-service";
constexpr auto kVersion = VELLUNO_VERSION;
constexpr auto kDescription =
    "The stand-in karaoke service for Velluno: answers the homepage and song-detail\n"
    "requests, pictures and recordings of a few sample singers on 127.0.0.1 until Ctrl-C.";
constexpr auto kPortHelp = "Listens on this port; 0 picks a free one (default: %1).";
constexpr auto kPortValueName = "N";
constexpr auto kHelpHelp = "Shows this help and exits.";
constexpr auto kVersionHelp = "Shows the version and exits.";
constexpr auto kUsageError = "%1: %2\nTry '%1 --help' for the options.\n";
constexpr auto kBadPort = "--port: \"%1\" is not a port from 0 to 65535";
constexpr auto kUnexpectedArgument = "unexpected argument \"%1\"";
constexpr auto kCannotListen =
    "%1: cannot listen on 127.0.0.1:%2; is another program using that port?\n";
// Any address works as long as the uid stands last: the program takes
// everything after "uid=" up to the end of the line.
constexpr std::string_view kHomepageAddressPath = "/personal?uid=";

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What the command line asks for: a port to serve on, or an answer and an exit status.
struct Request final {
    std::optional<int> port;
    std::string output;
    int exit_status = 0;
};

Request usage_error(const QString& problem) {
    return Request{std::nullopt, text(kUsageError).arg(text(kProgramName), problem).toStdString(),
                   kUsageExitStatus};
}

std::optional<int> port_from(const QString& value) {
    const std::string digits = value.toStdString();
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        port < 0 || port > velluno::demo::kHighestPort) {
        return std::nullopt;
    }
    return port;
}

// Qt names the program by the running application, which this program does
// not create, so the usage line is the program's own.
std::string help_text(const QCommandLineParser& parser) {
    const QString qt_help = parser.helpText();
    return "Usage: " + std::string(kProgramName) + " [options]\n" +
           qt_help.mid(qt_help.indexOf(QLatin1Char('\n')) + 1).toStdString();
}

Request read_command_line(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, text(kHelpHelp));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     text(kVersionHelp));
    const QCommandLineOption port_option(QStringLiteral("port"), text(kPortHelp).arg(kDefaultPort),
                                         text(kPortValueName));
    QCommandLineParser parser;
    parser.setApplicationDescription(text(kDescription));
    parser.addOptions({help, version, port_option});
    if (!parser.parse(arguments)) {
        return usage_error(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage_error(
            text(kUnexpectedArgument).arg(parser.positionalArguments().constFirst()));
    }
    std::optional<int> port = kDefaultPort;
    if (parser.isSet(port_option)) {
        port = port_from(parser.value(port_option));
        if (!port) {
            return usage_error(text(kBadPort).arg(parser.value(port_option)));
        }
    }
    if (parser.isSet(help)) {
        return Request{std::nullopt, help_text(parser), 0};
    }
    if (parser.isSet(version)) {
        return Request{std::nullopt, std::string(kProgramName) + " " + kVersion + "\n", 0};
    }
    return Request{port, std::string(), 0};
}

int answer_on_terminal(const Request& request) {
    (request.exit_status == 0 ? std::cout : std::cerr) << request.output << std::flush;
    return request.exit_status;
}

void print_addresses(const std::string& host) {
    std::cout << "Stand-in karaoke service on http://" << host << " (Ctrl-C stops it).\n"
              << "Paste one of these homepage addresses into Velluno:\n";
    for (const velluno::demo::SampleSinger& singer : velluno::demo::sample_singers()) {
        std::cout << "  " << singer.songs.size() << " songs, " << singer.nickname << ": http://"
                  << host << kHomepageAddressPath << singer.uid << "\n";
    }
    std::cout.flush();
}

sigset_t stop_signals() {
    sigset_t signal_set;
    sigemptyset(&signal_set);
    sigaddset(&signal_set, SIGINT);
    sigaddset(&signal_set, SIGTERM);
    return signal_set;
}

} // namespace

int main(int argc, char* argv[]) {
    const Request request = read_command_line(argc, argv);
    if (!request.port) {
        return answer_on_terminal(request);
    }
    // Blocked before the service starts its threads, so they all inherit the
    // mask and the signals wait for sigwait below instead of a handler.
    const sigset_t stop_set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &stop_set, nullptr);
    // A browser that drops a connection mid-answer must not end the service.
    std::signal(SIGPIPE, SIG_IGN);

    velluno::demo::DemoService service;
    if (service.start(*request.port) < 0) {
        std::cerr << text(kCannotListen).arg(text(kProgramName)).arg(*request.port).toStdString();
        return 1;
    }
    print_addresses(service.host());
    int received = 0;
    sigwait(&stop_set, &received);
    service.stop();
    return 0;
}
