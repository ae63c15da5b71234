#pragma once

#include "app/reading/answer_checks.h"

#include <QObject>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>

namespace velluno {

// One flow of exchanges that a window waits for (the query and its pages, a
// song's loading, a poll tick): each exchange runs on a worker thread, and its
// result is applied on the window thread. A new exchange cancels the one
// running, whose result is then dropped: the newest wins. Whether a busy
// cursor shows meanwhile is the window's choice (`running_changed`).
//
// A work function takes values and returns a fetch result: a struct with a
// `failure` member that a FetchFailure can be assigned to. Should the work
// throw (memory running out while it reads a large answer), the flow applies
// a default result whose failure says the answer could not be read, so the
// flow never stays running and the window says what happened.
class ExchangeFlow final : public QObject {
    Q_OBJECT

public:
    explicit ExchangeFlow(QObject* parent = nullptr);
    // Cancels the exchange still running and waits for the workers, which end
    // at once since their exchanges are abandoned; no result is applied after.
    ~ExchangeFlow() override;

    ExchangeFlow(const ExchangeFlow&) = delete;
    ExchangeFlow& operator=(const ExchangeFlow&) = delete;

    // Runs `work(stop_token)` on a worker thread; once it returns, `apply` gets
    // its result on this object's thread, unless the exchange was cancelled or
    // a newer one started meanwhile.
    template <typename Work, typename Apply> void start(Work work, Apply apply) {
        using Result = std::invoke_result_t<Work&, std::stop_token>;
        launch([work = std::move(work),
                apply = std::move(apply)](std::stop_token cancel) mutable -> Delivery {
            auto result = std::make_shared<Result>(result_of<Result>(work, std::move(cancel)));
            return [apply, result] {
                apply(std::move(*result));
            };
        });
    }

    bool running() const { return m_running; }

    // Abandons the running exchange: its worker stops at once and its result
    // is never applied. False when nothing was running.
    bool cancel();

signals:
    // An exchange started while none ran (true), or the running one ended:
    // applied or cancelled (false).
    void running_changed(bool running);

private:
    using Delivery = std::function<void()>;
    using Job = std::function<Delivery(std::stop_token)>;

    template <typename Result, typename Work>
    static Result result_of(Work& work, std::stop_token cancel) {
        try {
            return work(std::move(cancel));
        } catch (const std::exception&) {
            Result failed{};
            failed.failure = FetchFailure{AnswerFailure{AnswerFailureKind::unreadable, {}, {}}};
            return failed;
        }
    }

    bool event(QEvent* event) override;
    void launch(Job job);
    void post_delivery(quint64 exchange, Delivery apply);
    void deliver(quint64 exchange, const Delivery& apply);
    void set_running(bool running);

    // The workers stay between exchanges, so a poll tick, or the cover after a
    // song's details, starts no thread, and each worker keeps what it set up
    // for the exchanges before (its character-set converters).
    QThreadPool m_workers;
    std::stop_source m_newest_stop;
    // Numbers the exchanges; only the newest one's result is applied.
    quint64 m_newest = 0;
    bool m_running = false;
};

} // namespace velluno
