#include "app/flow/exchange_flow.h"

#include "app/flow/handoff_annotation.h"

#include <QCoreApplication>
#include <QEvent>

namespace velluno {

namespace {

// A result on its way from a worker to the window thread.
class DeliveryEvent final : public QEvent {
public:
    static constexpr auto kType = static_cast<QEvent::Type>(QEvent::User + 1);

    DeliveryEvent(quint64 exchange, std::function<void()> apply)
        : QEvent(kType), m_exchange(exchange), m_apply(std::move(apply)) {}
    // Also when the event is dropped unhandled: what the worker made is only
    // touched after the acquire.
    ~DeliveryEvent() override { annotate_handoff_acquire(this); }
    DeliveryEvent(const DeliveryEvent&) = delete;
    DeliveryEvent& operator=(const DeliveryEvent&) = delete;

    quint64 exchange() const { return m_exchange; }
    const std::function<void()>& apply() const { return m_apply; }

private:
    quint64 m_exchange;
    std::function<void()> m_apply;
};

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
    std::function<void()> task = [this, exchange, job = std::move(job),
                                  stop = m_newest_stop.get_token()] {
        annotate_handoff_acquire(job_handoff_address());
        Delivery apply;
        try {
            apply = job(stop);
        } catch (...) {
            apply = nullptr;
        }
        post_delivery(exchange, std::move(apply));
    };
    // Once the task and its captures are made, before the pool takes them.
    annotate_handoff_release(job_handoff_address());
    m_workers.start(std::move(task));
    if (!was_running) {
        emit running_changed(true);
    }
}

// Qt deletes a posted event once it is handled, or with this flow when the
// flow goes first; both happen on the window thread.
void ExchangeFlow::post_delivery(quint64 exchange, Delivery apply) {
    auto* event = new DeliveryEvent(exchange, std::move(apply));
    annotate_handoff_release(event);
    QCoreApplication::postEvent(this, event);
}

bool ExchangeFlow::event(QEvent* event) {
    // A delivery is made on a worker: even its type is read only after this.
    annotate_handoff_acquire(event);
    if (event->type() != DeliveryEvent::kType) {
        return QObject::event(event);
    }
    const auto& delivery = *static_cast<const DeliveryEvent*>(event);
    deliver(delivery.exchange(), delivery.apply());
    return true;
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
