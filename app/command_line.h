#pragma once

#include "net/service_hosts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velluno {

// What one start of the program asks for: the windows, talking to `hosts`; or
// no windows at all, only `output` on the terminal and `exit_status` (help,
// version, or an option the program cannot use).
struct CommandLine final {
    std::optional<ServiceHosts> hosts;
    QString output;
    int exit_status = 0;
};

// The exit status for an option the program cannot use.
inline constexpr int kUsageExitStatus = 2;

// The program's arguments as Qt text, its own name first.
QStringList command_line_arguments(int argc, char* argv[]);

// Reads `arguments`; --cgi-host and --web-host replace the hosts of `defaults`
// for this run. Needs no application object, so it runs before any display is
// opened.
CommandLine read_command_line(const QStringList& arguments, const ServiceHosts& defaults);

// Writes `output` to standard output after success, to standard error otherwise,
// and gives the exit status back.
int answer_on_terminal(const CommandLine& command_line);

} // namespace velluno
