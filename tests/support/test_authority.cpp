/*
 * Builds a throwaway authority and a server certificate signed by it by running the openssl
 * command three times, each step only after the one before succeeded. All files share the prefix
 * folder/name, so two authorities in one folder need different names.
 */
#include "tests/support/test_authority.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velluno::test_support {
namespace {

constexpr auto kDays = "2";
constexpr auto kKeyType = "ec";
// Passed to both key generations, so the authority key and the server key are made on this curve.
constexpr auto kCurve = "ec_paramgen_curve:P-256";
// What a server certificate may do, and the names it stands for.
constexpr auto kServerExtensions = "basicConstraints=critical,CA:FALSE\n"
                                   "keyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=serverAuth\n"
                                   "subjectAltName=IP:127.0.0.1,DNS:localhost\n";

// Runs `argv` (found on PATH) to its end with its output thrown away; true
// when it succeeded.
bool run_quietly(const std::vector<std::string>& argv) {
    // posix_spawnp wants a null-terminated array of char pointers; these point into argv, which
    // outlives the call.
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its standard input from /dev/null and writes its output there, so openssl
    // neither waits for input nor prints into the test log.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH for the first argument and returns an error number rather than
    // setting errno.
    const int failed =
        posix_spawnp(&pid, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    int status = 0;
    // Waits again when a signal interrupts the wait; any other error counts as failure.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // Only a normal exit with status 0 is success; death by a signal is failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string subject(std::string_view common_name) {
    return "/CN=" + std::string(common_name);
}

} // namespace

std::optional<TestAuthority> make_test_authority(const std::filesystem::path& folder,
                                                 std::string_view name) {
    const std::string prefix = (folder / name).string();
    const TestAuthority authority{std::filesystem::path(prefix + "-authority.pem"),
                                  {std::filesystem::path(prefix + "-server.pem"),
                                   std::filesystem::path(prefix + "-server.key")}};
    const std::string authority_key = prefix + "-authority.key";
    const std::string request = prefix + "-server.csr";
    const std::string extensions = prefix + "-server.ext";
    // Written first because the third openssl command reads it through -extfile.
    std::ofstream(extensions) << kServerExtensions;

    const bool made =
        run_quietly({"openssl", "req",
                     "-x509",   "-newkey",
                     kKeyType,  "-pkeyopt",
                     kCurve,    "-nodes",
                     "-keyout", authority_key,
                     "-out",    authority.certificate.string(),
                     "-days",   kDays,
                     "-subj",   subject("Velluno test authority " + std::string(name)),
                     "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
        run_quietly({"openssl", "req", "-new", "-newkey", kKeyType, "-pkeyopt", kCurve, "-nodes",
                     "-keyout", authority.server.key.string(), "-out", request, "-subj",
                     subject("127.0.0.1")}) &&
        run_quietly({"openssl", "x509", "-req", "-in", request, "-CA",
                     authority.certificate.string(), "-CAkey", authority_key, "-set_serial", "1",
                     "-days", kDays, "-extfile", extensions, "-out",
                     authority.server.certificate.string()});
    return made ? std::optional(authority) : std::nullopt;
}

} // namespace velluno::test_support
