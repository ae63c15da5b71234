// The hand-off between worker threads and the window thread, with work
// functions that wait on latches the test controls, so nothing here depends
// on timing.

#include "app/flow/exchange_flow.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace velluno;

namespace {

// Only a broken flow makes a wait take this long.
constexpr int kWaitMs = 20000;

// Tells when the last copy of a result is gone: once it is, the window
// thread has handled the result's delivery, applied or dropped.
class Witness final {
public:
    explicit Witness(std::atomic<bool>* gone) : m_gone(gone) {}
    ~Witness() { m_gone->store(true); }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

private:
    std::atomic<bool>* m_gone;
};

struct Result {
    int value = 0;
    std::shared_ptr<Witness> witness;
    std::optional<FetchFailure> failure;
};

// A latch a work function waits on until the test opens it, or until its
// exchange is stopped.
class Gate final {
public:
    void open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True when opened, false when stopped first.
    bool wait(const std::stop_token& stop) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait(lock, stop, [this] { return m_open; });
    }
    // Waits for the opening alone, whatever the stop says.
    void wait_ignoring_stop() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    bool m_open = false;
};

} // namespace

class ExchangeFlowTest final : public QObject {
    Q_OBJECT

private slots:
    void newestResultWins();
    void cancelStopsTheWorkAndDropsItsResult();
    void destroyingTheFlowStopsItsWorkAndAppliesNothing();
    void aThrowingJobBecomesAFailure_data();
    void aThrowingJobBecomesAFailure();
    void runningChangesOncePerWait();
};

// The older exchange finishes anyway, after the newer one started: its
// result is handed over, and dropped.
void ExchangeFlowTest::newestResultWins() {
    ExchangeFlow flow;
    Gate older_gate;
    std::atomic<bool> older_gone{false};
    std::vector<int> applied;
    const auto apply = [&applied](const Result& result) {
        applied.push_back(result.value);
    };

    flow.start(
        [&](std::stop_token) {
            older_gate.wait_ignoring_stop();
            return Result{1, std::make_shared<Witness>(&older_gone), {}};
        },
        apply);
    flow.start([](std::stop_token) { return Result{2, nullptr, {}}; }, apply);
    QTRY_VERIFY_WITH_TIMEOUT(!flow.running(), kWaitMs);
    older_gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(older_gone.load(), kWaitMs);

    QCOMPARE(applied, std::vector<int>{2});
    QVERIFY(!flow.running());
}

void ExchangeFlowTest::cancelStopsTheWorkAndDropsItsResult() {
    ExchangeFlow flow;
    Gate gate;
    std::atomic<bool> stopped{false};
    std::atomic<bool> gone{false};
    bool applied = false;
    flow.start(
        [&](std::stop_token stop) {
            stopped = !gate.wait(stop);
            return Result{1, std::make_shared<Witness>(&gone), {}};
        },
        [&applied](const Result&) { applied = true; });
    QVERIFY(flow.running());

    QVERIFY(flow.cancel());
    QVERIFY(!flow.running());
    QVERIFY(!flow.cancel());
    QTRY_VERIFY_WITH_TIMEOUT(gone.load(), kWaitMs);

    QVERIFY(stopped.load());
    QVERIFY(!applied);
}

// The destructor stops the work and waits for it; a result posted meanwhile
// goes with the flow.
void ExchangeFlowTest::destroyingTheFlowStopsItsWorkAndAppliesNothing() {
    auto flow = std::make_unique<ExchangeFlow>();
    Gate gate;
    Gate started;
    std::atomic<bool> stopped{false};
    std::atomic<bool> gone{false};
    bool applied = false;
    flow->start(
        [&](std::stop_token stop) {
            started.open();
            stopped = !gate.wait(stop);
            return Result{1, std::make_shared<Witness>(&gone), {}};
        },
        [&applied](const Result&) { applied = true; });
    started.wait_ignoring_stop();

    flow.reset();
    QVERIFY(stopped.load());
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(gone.load(), kWaitMs);
    QVERIFY(!applied);
}

void ExchangeFlowTest::aThrowingJobBecomesAFailure_data() {
    QTest::addColumn<int>("thrown");
    QTest::newRow("memory ran out") << 0;
    QTest::newRow("a library's error") << 1;
}

// The window learns the answer could not be read, and the flow can run again.
void ExchangeFlowTest::aThrowingJobBecomesAFailure() {
    QFETCH(int, thrown);
    ExchangeFlow flow;
    std::optional<Result> applied;
    flow.start(
        [thrown](std::stop_token) -> Result {
            if (thrown == 0) {
                throw std::bad_alloc();
            }
            throw std::runtime_error("unreadable");
        },
        [&applied](Result result) { applied = std::move(result); });
    QTRY_VERIFY_WITH_TIMEOUT(applied.has_value(), kWaitMs);

    QVERIFY(!flow.running());
    QVERIFY(applied->failure.has_value());
    const auto* answer = std::get_if<AnswerFailure>(&*applied->failure);
    QVERIFY(answer != nullptr);
    QCOMPARE(answer->kind, AnswerFailureKind::unreadable);

    flow.start(
        [](std::stop_token) {
            return Result{3, nullptr, {}};
        },
        [&applied](Result result) { applied = std::move(result); });
    QTRY_VERIFY_WITH_TIMEOUT(!flow.running(), kWaitMs);
    QCOMPARE(applied->value, 3);
}

// A window's busy cursor follows these: a newer exchange replacing a running
// one is one wait, not two.
void ExchangeFlowTest::runningChangesOncePerWait() {
    ExchangeFlow flow;
    QSignalSpy changes(&flow, &ExchangeFlow::running_changed);
    Gate gate;
    const auto held = [&gate](std::stop_token stop) {
        gate.wait(stop);
        return Result{};
    };
    flow.start(held, [](const Result&) {});
    flow.start(held, [](const Result&) {});
    QVERIFY(flow.cancel());
    flow.start([](std::stop_token) { return Result{}; }, [](const Result&) {});
    QTRY_VERIFY_WITH_TIMEOUT(!flow.running(), kWaitMs);

    QCOMPARE(changes.size(), 4);
    const std::vector<bool> expected{true, false, true, false};
    for (std::size_t at = 0; at < expected.size(); ++at) {
        QCOMPARE(changes.at(static_cast<int>(at)).at(0).toBool(), expected[at]);
    }
}

QTEST_GUILESS_MAIN(ExchangeFlowTest)
#include "exchange_flow_test.moc"
