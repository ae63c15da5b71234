// Saving a 100 MiB recording from a loopback server, beside `curl -o` of the
// same address in the same run, and how much the process's peak memory grows
// while it saves: the recording streams to disk and is never held whole.

#include "app/reading/recording_save.h"
#include "bench/start_probe.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/scratch_folder.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velluno {
namespace {

// Times saving a 100 MiB recording with the program's save_recording against a curl child process,
// both fetching from a loopback server thread that streams a repeating 64 KiB pattern. The single
// benchmark iteration runs five rounds, alternating which side goes first, and checks each saved
// file's size. Before each program save, the kernel's peak-memory mark is reset, so the peak minus
// the resident size before gives that save's growth. A failed save, marked by -1, skips the
// benchmark with an error.
constexpr std::size_t kRecordingBytes = std::size_t{100} * 1024 * 1024;
constexpr std::size_t kPatternBytes = 64 * 1024;
constexpr int kRounds = 5;
constexpr double kKibPerMib = 1024.0;
constexpr int kCurlWaitMs = 10 * 60 * 1000;

// Answers every connection with the same 100 MiB of a repeating pattern, as
// a plain web server answers a file, then closes it.
class LoopbackRecordingServer final {
public:
    // m_port is declared before m_listener, so it is already initialized when the bind call
    // receives it.
    LoopbackRecordingServer() : m_listener(test_support::bind_loopback_socket(m_port)) {
        for (std::size_t at = 0; at < m_pattern.size(); ++at) {
            m_pattern[at] = static_cast<char>(at * 31 % 253);
        }
        // The serving thread starts only when binding and listening succeeded; otherwise no saved
        // file can reach the full size, so both sides report -1.
        if (m_listener >= 0 && ::listen(m_listener, 4) == 0) {
            m_thread = std::thread([this] { serve(); });
        }
    }
    ~LoopbackRecordingServer() {
        // The flag, then the shutdown, wake a blocked accept with an error so serve returns; the
        // join precedes close.
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) {
            m_thread.join();
        }
        ::close(m_listener);
    }
    LoopbackRecordingServer(const LoopbackRecordingServer&) = delete;
    LoopbackRecordingServer& operator=(const LoopbackRecordingServer&) = delete;

    std::string address() const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/recording.m4a";
    }

private:
    void serve() {
        // Connections are answered one at a time on this thread; a second client waits in the
        // backlog.
        while (!m_stopping) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            answer(connection);
            ::close(connection);
        }
    }

    void answer(int connection) const {
        std::array<char, 4096> request{};
        if (::recv(connection, request.data(), request.size(), 0) <= 0) {
            return;
        }
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: audio/mp4\r\nContent-Length: " +
                                 std::to_string(kRecordingBytes) + "\r\nConnection: close\r\n\r\n";
        if (!send_all(connection, head.data(), head.size())) {
            return;
        }
        // 100 MiB is exactly 1600 chunks of 64 KiB, so the body matches Content-Length with no
        // partial chunk.
        for (std::size_t sent = 0; sent < kRecordingBytes; sent += m_pattern.size()) {
            if (!send_all(connection, m_pattern.data(), m_pattern.size())) {
                return;
            }
        }
    }

    static bool send_all(int connection, const char* data, std::size_t size) {
        while (size > 0) {
            // MSG_NOSIGNAL makes a send to a closed peer fail with an error rather than raise
            // SIGPIPE and end the benchmark process.
            const ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            data += sent;
            size -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    int m_port = 0;
    int m_listener;
    std::atomic<bool> m_stopping{false};
    std::vector<char> m_pattern = std::vector<char>(kPatternBytes);
    std::thread m_thread;
};

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// The program's save, as its worker runs it; -1 when it failed.
double program_save_ms(const std::string& address, const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    const RecordingSave saved = save_recording(address, path, std::make_shared<SaveProgress>(), {});
    // A save counts only if it reported no failure and the file holds exactly 100 MiB.
    return saved.failure || QFileInfo(path).size() != static_cast<qint64>(kRecordingBytes)
               ? -1
               : elapsed_ms(start);
}

// curl as a child process, with an argument list and no shell; -1 when it failed.
double curl_save_ms(const std::string& address, const QString& path) {
    QProcess curl;
    const auto start = std::chrono::steady_clock::now();
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("-o"), path, QString::fromStdString(address)});
    // waitForFinished returns false when curl could not start or ran past the ten-minute limit.
    if (!curl.waitForFinished(kCurlWaitMs) || curl.exitCode() != 0) {
        return -1;
    }
    const double ms = elapsed_ms(start);
    return QFileInfo(path).size() == static_cast<qint64>(kRecordingBytes) ? ms : -1;
}

// Sorts a copy and takes the element at size / 2; with five rounds that is the third-smallest
// time.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Peak memory from now on: the kernel starts the process's peak afresh.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void recording_save(benchmark::State& state) {
    LoopbackRecordingServer server;
    test_support::ScratchFolder scratch;
    const QString program_path = QString::fromStdString((scratch.path() / "program.m4a").string());
    const QString curl_path = QString::fromStdString((scratch.path() / "curl.m4a").string());
    std::vector<double> program;
    std::vector<double> curl;
    double peak_growth_mib = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Each round is led by the other side than the round before.
            if (round % 2 == 1) {
                curl.push_back(curl_save_ms(server.address(), curl_path));
            }
            // The peak is reset just before the program's save and read just after; curl runs as
            // another process and never enters these figures. For example, 200000 KiB before and a
            // 208192 KiB peak give 8 MiB.
            reset_peak_memory();
            const long before_kib = bench::status_kib("VmRSS:");
            program.push_back(program_save_ms(server.address(), program_path));
            peak_growth_mib = std::max(
                peak_growth_mib,
                static_cast<double>(bench::status_kib("VmHWM:") - before_kib) / kKibPerMib);
            if (round % 2 == 0) {
                curl.push_back(curl_save_ms(server.address(), curl_path));
            }
        }
        // A -1 from either side ends the run with an error, so no failed save enters a median.
        if (std::ranges::find(program, -1.0) != program.end() ||
            std::ranges::find(curl, -1.0) != curl.end()) {
            state.SkipWithError("a save failed");
            return;
        }
        // Manual time makes the reported iteration time the program's median save, not the whole
        // loop of both sides.
        state.SetIterationTime(median(program) / 1000.0);
    }
    state.counters["program_ms"] = median(program);
    state.counters["curl_ms"] = median(curl);
    state.counters["ratio"] = median(program) / median(curl);
    state.counters["peak_growth_mib"] = peak_growth_mib;
}
// One benchmark iteration holds all five rounds of both sides.
BENCHMARK(recording_save)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velluno
