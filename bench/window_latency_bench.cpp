// How long the window thread goes without handling an event while the
// program waits on a slow service: the longest gap between the ticks of a
// 10 ms timer while (a) a query waits 2 s for its answer and (b) the
// play-count poll asks a service that never answers. Run on the offscreen
// platform unless another is chosen.

#include "app/main_window/main_window.h"
#include "bench/widget_benchmarks.h"
#include "tests/support/loopback_socket.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velluno {
namespace {

using namespace std::chrono_literals;

// Period of GapProbe's timer, so a longest gap near this value means the event loop was never held
// up.
constexpr int kProbePeriodMs = 10;
constexpr auto kHeldAnswer = 2s;
// Fixed span for the poll benchmark, which has no end condition because its service never answers.
constexpr auto kPollWatch = 3500ms;
// Step of the server threads: the listener's poll timeout and the sleep while a connection is
// held, which bounds how soon either notices m_stopping.
constexpr int kPollMillis = 10;
constexpr auto kHomepageAddress = "http://127.0.0.1/personal?uid=bench";
// A callback_0 envelope around a small profile with an empty ugclist.
constexpr auto kHomepageBody = "callback_0({\"code\":0,\"data\":{\"kge_uid\":\"bench\","
                               "\"nickname\":\"n\",\"sCityId\":\"1\",\"ugclist\":[]}})";

// A loopback server that holds each request for a while, or for ever, then
// answers with a small homepage answer.
class SlowServer final {
public:
    // The listener is bound before the acceptor thread starts, so m_port is known as soon as
    // construction returns.
    explicit SlowServer(std::chrono::milliseconds hold, bool answers)
        : m_hold(hold), m_answers(answers) {
        m_listener = test_support::bind_loopback_socket(m_port);
        ::listen(m_listener, 16);
        m_acceptor = std::thread([this] { accept_connections(); });
    }

    // Setting m_stopping ends the accept loop within one poll step and each serve loop within one
    // sleep step; the acceptor is joined first so m_connections no longer grows while it is
    // walked.
    ~SlowServer() {
        m_stopping = true;
        m_acceptor.join();
        for (std::thread& connection : m_connections) {
            connection.join();
        }
        ::close(m_listener);
    }

    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;

    ServiceHosts hosts() const {
        const std::string host = "127.0.0.1:" + std::to_string(m_port);
        return ServiceHosts{host, host};
    }

private:
    // Waits at most kPollMillis, so accept_connections rechecks m_stopping at least that often and
    // calls accept4 only when a connection is pending.
    static bool readable(int fd) {
        pollfd watched{fd, POLLIN, 0};
        return ::poll(&watched, 1, kPollMillis) > 0;
    }

    // One thread per accepted connection; only this thread appends to m_connections.
    void accept_connections() {
        while (!m_stopping) {
            if (readable(m_listener)) {
                const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) {
                    m_connections.emplace_back([this, connection] { serve(connection); });
                }
            }
        }
    }

    // With m_answers false the loop ends only on m_stopping, so the connection stays open and
    // silent until the server is destroyed; with it true the loop ends after m_hold, e.g. 2000 ms
    // in about 200 steps of 10 ms. The request is never read, and MSG_NOSIGNAL keeps a closed peer
    // from raising SIGPIPE.
    void serve(int connection) {
        const auto until = std::chrono::steady_clock::now() + m_hold;
        while (!m_stopping && (!m_answers || std::chrono::steady_clock::now() < until)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMillis));
        }
        if (m_answers && !m_stopping) {
            const std::string body = kHomepageBody;
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body;
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        ::close(connection);
    }

    std::chrono::milliseconds m_hold;
    bool m_answers;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

// Notes the longest time between two ticks of a 10 ms timer.
class GapProbe final {
public:
    // PreciseTimer keeps the 10 ms ticks from being coarsened, so a long gap reflects a blocked
    // event loop; the elapsed timer starts with the probe, so the first gap counts from
    // construction.
    GapProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since_tick.restart()); });
        m_since_tick.start();
        m_timer.start(kProbePeriodMs);
    }

    qint64 longest_gap_ms() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since_tick;
    qint64 m_longest = 0;
};

// The condition is checked after each handled event; the probe's ticks wake the loop every 10 ms,
// so it is rechecked at least that often.
void run_events_while(const std::function<bool()>& condition) {
    while (condition()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// With UseManualTime the library records `seconds` as the iteration's time in place of its own
// clock.
void report(benchmark::State& state, qint64 longest_gap_ms, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["longest_gap_ms"] =
        benchmark::Counter(static_cast<double>(longest_gap_ms), benchmark::Counter::kAvgIterations);
}

// One server for all three iterations and a fresh window for each; the probe starts after show and
// before the click, so window set-up is not in the gap.
void query_held_two_seconds(benchmark::State& state) {
    const SlowServer server(kHeldAnswer, true);
    for (auto _ : state) {
        MainWindow window(server.hosts());
        window.show();
        window.findChild<QLineEdit*>(QStringLiteral("编辑框1"))
            ->setText(QString::fromUtf8(kHomepageAddress));
        const GapProbe probe;
        QElapsedTimer took;
        took.start();
        window.findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
        // is_waiting turns false once the held answer has arrived, about 2 s after the click.
        run_events_while([&window] { return window.is_waiting(); });
        report(state, probe.longest_gap_ms(), static_cast<double>(took.nsecsElapsed()) / 1e9);
    }
}
// A fixed count of 3, since each iteration lasts at least kHeldAnswer.
BENCHMARK(query_held_two_seconds)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The service accepts but never answers, so the poll's request stays open for the whole watch.
void polling_a_silent_service(benchmark::State& state) {
    const SlowServer server(0ms, false);
    for (auto _ : state) {
        MainWindow window(server.hosts());
        window.show();
        auto* start = window.findChild<QPushButton*>(QStringLiteral("按钮2"));
        // Enabled directly, so clicking it starts the poll without a query being run first.
        start->setEnabled(true);
        const GapProbe probe;
        QElapsedTimer took;
        took.start();
        start->click();
        // kPollWatch.count() is in milliseconds, the unit of QElapsedTimer::elapsed().
        run_events_while([&took] { return took.elapsed() < kPollWatch.count(); });
        report(state, probe.longest_gap_ms(), static_cast<double>(took.nsecsElapsed()) / 1e9);
        window.close();
    }
}
BENCHMARK(polling_a_silent_service)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velluno

// No before_exit is needed: every window here is a loop-local, gone before the application.
int main(int argc, char** argv) {
    return velluno::bench::run_widget_benchmarks(argc, argv);
}
