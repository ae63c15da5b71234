#include "app/flow/exchange_flow.h"

#include <QMetaObject>

namespace velluno {

namespace {

// A cancelled exchange keeps its worker until it notices the stop, so a few may
// run beside the newest one.
constexpr int kMostWorkers = 8;

} // namespace

ExchangeFlow::ExchangeFlow(QObject* parent) : QObject(parent) {
    m_workers.setMaxThreadCount(kMostWorkers);
}

ExchangeFlow::~ExchangeFlow() {
    m_newest_stop.request_stop();
    // A result a worker posts meanwhile is discarded with this object.
    m_workers.waitForDone();
}

bool ExchangeFlow::cancel() {
    if (!running()) {
        return false;
    }
    ++m_newest;
    m_newest_stop.request_stop();
    m_busy.reset();
    return true;
}

void ExchangeFlow::launch(Job job) {
    cancel();
    const quint64 exchange = ++m_newest;
    m_newest_stop = std::stop_source();
    m_workers.start([this, exchange, job = std::move(job), stop = m_newest_stop.get_token()] {
        const std::function<void()> apply = job(stop);
        QMetaObject::invokeMethod(
            this, [this, exchange, apply] { deliver(exchange, apply); }, Qt::QueuedConnection);
    });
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

} // namespace velluno
