/*
 * Runs a program through posix_spawnp with its stdout and stderr both on the write end of one
 * pipe. A reader thread appends everything from the read end to m_output under m_mutex, notifying
 * m_changed on each chunk and once more at end of output. Waiters test a predicate over the whole
 * output so far, under the same lock. stop sends SIGTERM and reaps the child, then joins the
 * reader, which returns once every copy of the write end is closed.
 */
#include "tests/support/logged_process.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velluno::test_support {
namespace {

// Far beyond any healthy start of a server on loopback; only a broken one
// ever waits this long.
constexpr std::chrono::seconds kStartBound{60};
constexpr std::size_t kReadChunk = 4096;

// argv must not be empty; its first string is the program, searched on PATH. The child's stdin is
// /dev/null. The dup2 copies lose close-on-exec, so the pipe survives the exec.
pid_t spawn_with_output_to(const std::vector<std::string>& argv, int output) {
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int failed =
        posix_spawnp(&pid, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Counts matches that do not overlap: the search resumes after each match, so "aa" is found twice
// in "aaaa", not three times.
std::size_t occurrences(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

} // namespace

LoggedProcess::LoggedProcess(const std::vector<std::string>& argv) {
    std::array<int, 2> pipe_ends{};
    if (argv.empty() || pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        return;
    }
    m_pid = spawn_with_output_to(argv, pipe_ends[1]);
    // The parent's copy of the write end is closed, or read would never return 0 and the reader
    // would never end.
    close(pipe_ends[1]);
    if (m_pid <= 0) {
        close(pipe_ends[0]);
        return;
    }
    m_reader = std::thread([this, fd = pipe_ends[0]] { read_output(fd); });
}

LoggedProcess::~LoggedProcess() {
    stop();
}

void LoggedProcess::read_output(int fd) {
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const ssize_t count = read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        const std::lock_guard lock(m_mutex);
        // An error other than EINTR ends the output just as end of file does.
        if (count <= 0) {
            m_output_ended = true;
            m_changed.notify_all();
            break;
        }
        m_output.append(chunk.data(), static_cast<std::size_t>(count));
        m_changed.notify_all();
    }
    close(fd);
}

bool LoggedProcess::wait_until(const std::function<bool(std::string_view output)>& done) {
    std::unique_lock lock(m_mutex);
    // Ending of output wakes the wait early. The result is always the predicate over the final
    // output, so a timeout also returns false unless it holds.
    m_changed.wait_for(lock, kStartBound, [&] { return done(m_output) || m_output_ended; });
    return done(m_output);
}

bool LoggedProcess::wait_for_output(std::string_view text, std::size_t times) {
    return wait_until([&](std::string_view output) { return occurrences(output, text) >= times; });
}

std::string LoggedProcess::output() const {
    const std::lock_guard lock(m_mutex);
    return m_output;
}

void LoggedProcess::stop() {
    if (m_pid > 0) {
        // The child is stopped before the join, because the reader only ends when the pipe closes.
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Reset so that a later stop, such as the destructor's, only joins.
        m_pid = -1;
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

} // namespace velluno::test_support
