#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace velluno::test_support {

// A server program the test starts, whose standard output and error it
// reads as they come, so that a test can wait for a line the program logs
// (that it listens, that it saw a request) instead of waiting on the clock.
class LoggedProcess final {
public:
    // Runs `argv` (found on PATH) with its output going to this object.
    explicit LoggedProcess(const std::vector<std::string>& argv);
    ~LoggedProcess();
    LoggedProcess(const LoggedProcess&) = delete;
    LoggedProcess& operator=(const LoggedProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits until `done` holds for the output so far; false when the program
    // ended, or the bound far beyond any healthy exchange passed, first.
    bool wait_until(const std::function<bool(std::string_view output)>& done);
    // Waits until the output holds `text` `times` times.
    bool wait_for_output(std::string_view text, std::size_t times = 1);
    // Everything the program wrote so far.
    std::string output() const;
    // Ends the program (SIGTERM) and waits for it and its output to end.
    void stop();

private:
    void read_output(int fd);

    pid_t m_pid = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_output;
    bool m_output_ended = false;
    std::thread m_reader;
};

} // namespace velluno::test_support
