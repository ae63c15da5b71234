#include "app/flow/exchange_flow.h"

#include "app/flow/handoff_annotation.h"

#include <QMetaObject>

#include <memory>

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
    set_running(false);
    return true;
}

// A job that throws anyway (its failed result could not be made either)
// still ends the exchange: the window is told nothing runs any more.
void ExchangeFlow::launch(Job job) {
    const bool was_running = running();
    if (was_running) {
        ++m_newest;
        m_newest_stop.request_stop();
    }
    const quint64 exchange = ++m_newest;
    m_newest_stop = std::stop_source();
    m_running = true;
    m_workers.start([this, exchange, job = std::move(job), stop = m_newest_stop.get_token()] {
        Delivery apply;
        try {
            apply = job(stop);
        } catch (...) {
            apply = nullptr;
        }
        // Freed with the queued call, also when this flow goes before it runs.
        const auto handoff = std::make_shared<const Delivery>(std::move(apply));
        annotate_handoff_release(handoff.get());
        QMetaObject::invokeMethod(
            this,
            [this, exchange, handoff] {
                annotate_handoff_acquire(handoff.get());
                deliver(exchange, *handoff);
            },
            Qt::QueuedConnection);
    });
    if (!was_running) {
        emit running_changed(true);
    }
}

void ExchangeFlow::deliver(quint64 exchange, const Delivery& apply) {
    if (exchange != m_newest || !running()) {
        return;
    }
    set_running(false);
    if (apply) {
        apply();
    }
}

void ExchangeFlow::set_running(bool running) {
    if (m_running == running) {
        return;
    }
    m_running = running;
    emit running_changed(running);
}

} // namespace velluno
