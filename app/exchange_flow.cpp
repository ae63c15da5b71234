/*
 * Runs each job on its own std::jthread and applies the job's result on this object's thread
 * through a queued call. m_newest numbers the exchanges, so only the latest launched one's result
 * is applied, and cancel or a new launch drops older ones. Finished workers are pruned at each
 * launch; the rest are stopped and joined on destruction.
 */
#include "app/exchange_flow.h"

#include <QMetaObject>

#include <algorithm>

namespace velluno {

ExchangeFlow::ExchangeFlow(QObject* parent) : QObject(parent) {}

ExchangeFlow::~ExchangeFlow() {
    for (Worker& worker : m_workers) {
        worker.thread.request_stop();
    }
    // Each worker is joined as the list goes; a result a worker posts meanwhile
    // is discarded with this object.
    m_workers.clear();
}

bool ExchangeFlow::cancel() {
    if (!running()) {
        return false;
    }
    // Bumping the number makes deliver drop this exchange's result if it still arrives.
    ++m_newest;
    m_workers.back().thread.request_stop();
    m_busy.reset();
    return true;
}

void ExchangeFlow::launch(Job job) {
    cancel();
    forget_finished_workers();
    const quint64 exchange = ++m_newest;
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, exchange, job = std::move(job), done](std::stop_token stop) {
        const std::function<void()> apply = job(stop);
        QMetaObject::invokeMethod(
            this, [this, exchange, apply] { deliver(exchange, apply); }, Qt::QueuedConnection);
        // Set only after posting, so erasing a finished worker, which joins it, waits for little.
        done->store(true);
    });
    m_workers.push_back(Worker{std::move(thread), std::move(done)});
    if (!m_busy) {
        m_busy.emplace();
    }
}

void ExchangeFlow::deliver(quint64 exchange, const std::function<void()>& apply) {
    if (exchange != m_newest || !running()) {
        return;
    }
    m_busy.reset();
    apply();
}

void ExchangeFlow::forget_finished_workers() {
    std::erase_if(m_workers, [](const Worker& worker) { return worker.done->load(); });
}

} // namespace velluno
