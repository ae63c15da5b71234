#pragma once

#include "app/widgets/busy_cursor.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace velluno {

// One flow of exchanges that a window waits for (the query and its pages, a
// song's loading, a poll tick): each exchange runs on a worker thread, and its
// result is applied on the window thread. A new exchange cancels the one
// running, whose result is then dropped: the newest wins. The busy cursor
// shows while an exchange runs.
class ExchangeFlow final : public QObject {
    Q_OBJECT

public:
    explicit ExchangeFlow(QObject* parent = nullptr);
    // Cancels the exchange still running and waits for the workers, which end
    // at once since their exchanges are abandoned.
    ~ExchangeFlow() override;

    ExchangeFlow(const ExchangeFlow&) = delete;
    ExchangeFlow& operator=(const ExchangeFlow&) = delete;

    // Runs `work(stop_token)` on a worker thread; once it returns, `apply` gets
    // its result on this object's thread, unless the exchange was cancelled or
    // a newer one started meanwhile.
    template <typename Work, typename Apply> void start(Work work, Apply apply) {
        launch([work = std::move(work),
                apply = std::move(apply)](std::stop_token cancel) mutable -> std::function<void()> {
            auto result = std::make_shared<decltype(work(cancel))>(work(cancel));
            return [apply, result] {
                apply(std::move(*result));
            };
        });
    }

    bool running() const { return m_busy.has_value(); }

    // Abandons the running exchange: its worker stops at once and its result
    // is never applied. False when nothing was running.
    bool cancel();

private:
    using Job = std::function<std::function<void()>(std::stop_token)>;

    void launch(Job job);
    void deliver(quint64 exchange, const std::function<void()>& apply);

    // The workers stay between exchanges, so a poll tick, or the cover after a
    // song's details, starts no thread, and each worker keeps what it set up
    // for the exchanges before (its character-set converters).
    QThreadPool m_workers;
    std::stop_source m_newest_stop;
    // Numbers the exchanges; only the newest one's result is applied.
    quint64 m_newest = 0;
    std::optional<BusyCursor> m_busy;
};

} // namespace velluno
