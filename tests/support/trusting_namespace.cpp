/*
 * Makes two throwaway authorities, then forks: the child enters a private mount namespace, binds
 * the system's authorities plus the trusted one over the system trust file and runs the tests,
 * while the parent waits and checks that the machine's trust file kept its file and bytes.
 * Failures go into one shared NamespaceTrust and the tests still run, leaving each test to skip or
 * fail.
 */
#include "tests/support/trusting_namespace.h"

#include "tests/support/scratch_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velluno::test_support {
namespace {

constexpr int kChangedTrustFile = 1;
constexpr int kSignalledStatus = 128;

// A function-local static: the child gets a copy through fork holding what the parent filled in,
// plus its own later writes.
NamespaceTrust& trust_state() {
    static NamespaceTrust trust;
    return trust;
}

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The file as the machine has it: which file the path leads to, and what it holds.
struct FileState {
    // Device and inode tell whether the path still leads to the same file, which a leaked bind
    // mount would change even with the same bytes.
    dev_t device = 0;
    ino_t inode = 0;
    std::string bytes;

    bool operator==(const FileState&) const = default;
};

std::optional<FileState> file_state(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) {
        return std::nullopt;
    }
    return FileState{status.st_dev, status.st_ino, file_bytes(path)};
}

std::string system_error(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Enters a mount namespace of this process's own, whose mounts never reach
// the machine's, and puts `bundle` in place of the system's trust file there.
void trust_in_private_namespace(const std::filesystem::path& bundle, NamespaceTrust& trust) {
    if (geteuid() != 0) {
        trust.not_allowed = "needs root for a private mount namespace with the test authority";
        return;
    }
    // EPERM means the machine forbids it, which tests skip; other errors fail them.
    if (unshare(CLONE_NEWNS) != 0) {
        (errno == EPERM ? trust.not_allowed : trust.failure) =
            system_error("no private mount namespace (unshare)");
        return;
    }
    // Makes every mount private recursively so the bind below does not propagate back to the
    // machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        trust.failure = system_error("cannot make the mounts private");
        return;
    }
    if (mount(bundle.c_str(), kSystemTrustFile, nullptr, MS_BIND, nullptr) != 0) {
        trust.failure = system_error("cannot bind the test authority over the trust file");
    }
}

int exit_status_of(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // Death by a signal becomes 128 plus its number, as shells report it.
    return kSignalledStatus + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

const NamespaceTrust& namespace_trust() {
    return trust_state();
}

int run_with_test_authority_trusted(int argc, char* argv[], int (*tests)(int, char*[])) {
    NamespaceTrust& trust = trust_state();
    // The folder outlives the child, so the bundle stays in place while the tests run.
    const ScratchFolder folder;
    const std::optional<TestAuthority> trusted =
        folder.made() ? make_test_authority(folder.path(), "trusted") : std::nullopt;
    const std::optional<TestAuthority> untrusted =
        trusted ? make_test_authority(folder.path(), "untrusted") : std::nullopt;
    if (!untrusted) {
        trust.failure = "openssl could not make the test authorities "
                        "(scripts/install-deps installs it)";
        return tests(argc, argv);
    }
    trust.trusted = trusted->server;
    trust.untrusted = untrusted->server;
    // The system's authorities come first and the trusted test authority is appended, so the
    // system's certificates stay trusted in the child.
    const std::filesystem::path bundle = folder.write(
        "trusted-bundle.pem", file_bytes(kSystemTrustFile) + file_bytes(trusted->certificate));

    const std::optional<FileState> before = file_state(kSystemTrustFile);
    // Flushes every stream so output buffered before fork is not written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Ends with this process when a test run's time is up.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        trust_in_private_namespace(bundle, trust);
        // exit, so the child never returns into the parent's check of the trust file.
        std::exit(tests(argc, argv));
    }
    if (child < 0) {
        trust.failure = system_error("cannot start the tests' process");
        return tests(argc, argv);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (file_state(kSystemTrustFile) != before) {
        std::cerr << "FAIL: the machine's " << kSystemTrustFile << " changed during the tests\n";
        return kChangedTrustFile;
    }
    return exit_status_of(status);
}

} // namespace velluno::test_support
