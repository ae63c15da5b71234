/*
 * Turns the program's arguments into a CommandLine: either the two service hosts for this run, or
 * text to print with an exit status. A QCommandLineParser is built from the four options, and the
 * host options' help names the defaults. Parse errors, stray positional arguments and host values
 * that host_value_problem rejects all become a usage error with kUsageExitStatus. Help and version
 * are answered only after both host values pass, so a bad host wins over --help.
 * answer_on_terminal then prints the text to the stream that matches the status.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>
#include <string>

namespace velluno {

namespace {

constexpr auto kProgramName = "velluno";
constexpr auto kVersion = VELLUNO_VERSION;
constexpr auto kDescription =
    "Shows a karaoke service singer's profile card, songs and listeners' comments,\n"
    "and plays the recordings.";
constexpr auto kHostValueName = "HOST[:PORT]";
constexpr auto kCgiHostHelp = "Host of the service's JSONP endpoints for this run (default: %1).";
constexpr auto kWebHostHelp = "Host of the service's share pages for this run (default: %1).";
constexpr auto kHelpHelp = "Shows this help and exits.";
constexpr auto kVersionHelp = "Shows the version and exits.";
constexpr auto kUsageLine = "Usage: %1 [options]\n";
constexpr auto kTryHelp = "Try '%1 --help' for the options.";
constexpr auto kVersionLine = "%1 %2\n";
constexpr auto kOptionProblem = "--%1: %2";
constexpr auto kUnexpectedArgument = "unexpected argument \"%1\"";

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

struct Options final {
    // Help and version each have a short and a long name. The host options are filled in by
    // make_options, because their help text needs the defaults.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, text(kHelpHelp)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               text(kVersionHelp)};
    QCommandLineOption cgi_host;
    QCommandLineOption web_host;
};

// The designated initializers leave help and version at their member defaults and set only the two
// host options. Each host option's help has the default host put in for %1, and each takes a value
// shown as HOST[:PORT].
Options make_options(const ServiceHosts& defaults) {
    return Options{
        .cgi_host =
            QCommandLineOption(QStringLiteral("cgi-host"),
                               text(kCgiHostHelp).arg(QString::fromStdString(defaults.cgi_host)),
                               text(kHostValueName)),
        .web_host =
            QCommandLineOption(QStringLiteral("web-host"),
                               text(kWebHostHelp).arg(QString::fromStdString(defaults.web_host)),
                               text(kHostValueName)),
    };
}

// Qt names the program by the running application, which does not exist yet,
// so the usage line is the program's own.
QString help_text(const QCommandLineParser& parser) {
    const QString qt_help = parser.helpText();
    // Qt's help begins with its own usage line, so everything up to and including its first
    // newline is dropped. When no newline is found, indexOf gives -1 and mid(0) keeps the whole
    // text.
    return text(kUsageLine).arg(text(kProgramName)) +
           qt_help.mid(qt_help.indexOf(QLatin1Char('\n')) + 1);
}

CommandLine usage_error(const QString& problem) {
    // For the problem 'unexpected argument "x"' the output is 'velluno: unexpected argument "x"'
    // and then "Try 'velluno --help' for the options.", each on its own line.
    return CommandLine{
        .hosts = std::nullopt,
        .output = text(kProgramName) + QStringLiteral(": ") + problem + QLatin1Char('\n') +
                  text(kTryHelp).arg(text(kProgramName)) + QLatin1Char('\n'),
        .exit_status = kUsageExitStatus,
    };
}

CommandLine finished(const QString& output) {
    return CommandLine{.hosts = std::nullopt, .output = output, .exit_status = 0};
}

// The host an option sets for this run, or `fallback` when the option is not
// given; `problem` says why a given value cannot be used.
struct HostChoice final {
    std::string host;
    QString problem;
};

HostChoice chosen_host(const QCommandLineParser& parser, const QCommandLineOption& option,
                       const std::string& fallback) {
    if (!parser.isSet(option)) {
        return HostChoice{fallback, QString()};
    }
    const std::string value = parser.value(option).toStdString();
    if (const std::optional<std::string> problem = host_value_problem(value)) {
        // The problem names the option by its first name, as in "--cgi-host: " followed by what
        // host_value_problem returned. read_command_line drops the value when there is a problem.
        return HostChoice{value,
                          text(kOptionProblem)
                              .arg(option.names().constFirst(), QString::fromStdString(*problem))};
    }
    return HostChoice{value, QString()};
}

} // namespace

QStringList command_line_arguments(int argc, char* argv[]) {
    QStringList arguments;
    // argv[0] is kept because QCommandLineParser::parse takes the first element as the program
    // name and skips it.
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

CommandLine read_command_line(const QStringList& arguments, const ServiceHosts& defaults) {
    const Options options = make_options(defaults);
    QCommandLineParser parser;
    parser.setApplicationDescription(text(kDescription));
    parser.addOptions({options.help, options.version, options.cgi_host, options.web_host});
    // Parsing fails on an unknown option or on a host option given without its value.
    if (!parser.parse(arguments)) {
        return usage_error(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage_error(
            text(kUnexpectedArgument).arg(parser.positionalArguments().constFirst()));
    }
    // The cgi host is checked before the web host, so when both are bad only the cgi problem is
    // reported.
    const HostChoice cgi = chosen_host(parser, options.cgi_host, defaults.cgi_host);
    if (!cgi.problem.isEmpty()) {
        return usage_error(cgi.problem);
    }
    const HostChoice web = chosen_host(parser, options.web_host, defaults.web_host);
    if (!web.problem.isEmpty()) {
        return usage_error(web.problem);
    }
    if (parser.isSet(options.help)) {
        return finished(help_text(parser));
    }
    if (parser.isSet(options.version)) {
        return finished(text(kVersionLine).arg(text(kProgramName), text(kVersion)));
    }
    return CommandLine{
        .hosts = ServiceHosts{cgi.host, web.host}, .output = QString(), .exit_status = 0};
}

int answer_on_terminal(const CommandLine& command_line) {
    // Help and version end with status 0 and go to standard output; usage errors go to standard
    // error. The output is converted to the local 8-bit encoding, the same encoding the arguments
    // were read in.
    std::FILE* stream = command_line.exit_status == 0 ? stdout : stderr;
    std::fputs(command_line.output.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return command_line.exit_status;
}

} // namespace velluno
