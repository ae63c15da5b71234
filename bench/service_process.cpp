/*
 * Starts programs as child processes through posix_spawn and keeps the demo service running in
 * one. ServiceProcess picks a loopback port that was free a moment before, spawns the program with
 * --port and that number, then retries a TCP connect every 20 ms until one succeeds. The port
 * stays fixed for the object's life, so host() and hosts() keep naming the address the child
 * listens on.
 */
#include "bench/service_process.h"

#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace velluno::bench {

namespace {

constexpr auto kStartPollInterval = std::chrono::milliseconds(20);

// A port nobody listens on at the moment it is asked for.
int free_port() {
    int port = 0;
    const int socket = test_support::bind_loopback_socket(port);
    ::close(socket);
    return port;
}

} // namespace

pid_t spawn(const std::vector<std::string>& arguments, int output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // argv borrows the strings' buffers, so `arguments` must outlive the posix_spawn call;
        // argv[0] is both the path run, with no PATH search, and the child's own name.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A non-negative `output` becomes the child's stdout; otherwise stdout is opened on /dev/null,
    // keeping the service's prints out of the benchmark's output.
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// m_port is declared before m_pid, so it is set before spawn reads it; the wait for an answer has
// no time limit.
ServiceProcess::ServiceProcess(const std::string& program)
    : m_port(free_port()), m_pid(spawn({program, "--port", std::to_string(m_port)})) {
    while (!answers()) {
        std::this_thread::sleep_for(kStartPollInterval);
    }
}

// SIGTERM then a blocking waitpid, so the child is reaped before the object goes.
ServiceProcess::~ServiceProcess() {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

bool ServiceProcess::answers() const {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

} // namespace velluno::bench
