#include "app/main_window/play_count_poll.h"

#include "app/flow/exchange_flow.h"
#include "app/main_window/play_count_chart.h"
#include "app/main_window/status_line.h"
#include "app/reading/display_text.h"
#include "app/reading/play_count_fetch.h"
#include "app/reading/song_link.h"
#include "app/texts/failure_text.h"
#include "app/texts/field_captions.h"
#include "app/texts/label_text.h"
#include "app/texts/status_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace velluno {

namespace {

constexpr std::chrono::milliseconds kStoppedPeriod{0};

// The timer's period, 0 meaning stopped. A new period starts the timer afresh,
// a full period before its first tick; the period it already has keeps its
// rhythm, so a second start does not shift the ticks.
void set_timer_period(QTimer& timer, std::chrono::milliseconds period) {
    const std::chrono::milliseconds current =
        timer.isActive() ? timer.intervalAsDuration() : kStoppedPeriod;
    if (period == current) {
        return;
    }
    timer.stop();
    if (period > kStoppedPeriod) {
        timer.start(period);
    }
}

QString play_count_subject() {
    return QString::fromUtf8(status_texts::kPlayCount);
}

} // namespace

PlayCountPoll::PlayCountPoll(const ServiceHosts& hosts, const PlayCountControls& controls,
                             StatusLine* status_line, QObject* parent)
    : QObject(parent), m_hosts(hosts), m_controls(controls), m_status_line(status_line),
      m_flow(new ExchangeFlow(this)) {
    connect(m_controls.start_button, &QPushButton::clicked, this, &PlayCountPoll::start);
    connect(m_controls.stop_button, &QPushButton::clicked, this, &PlayCountPoll::stop);
    connect(m_controls.timer, &QTimer::timeout, this, &PlayCountPoll::poll_once);
    connect(m_controls.song_link, &QLineEdit::textChanged, this, &PlayCountPoll::follow_song_link);
}

void PlayCountPoll::set_period(std::chrono::milliseconds period) {
    m_period = period;
}

bool PlayCountPoll::is_waiting() const {
    return m_flow->running();
}

void PlayCountPoll::song_changed() {
    m_flow->cancel();
}

// The cancelled tick stops the polling too, as 停止 does, so that the status
// line's word holds: no tick comes after it.
void PlayCountPoll::cancel_waiting() {
    if (!m_flow->running()) {
        return;
    }
    stop();
    m_status_line->set_message(
        StatusSource::play_count,
        failure_text(play_count_subject(),
                     FetchFailure{failure_of_kind(ExchangeFailureKind::cancelled)}));
}

void PlayCountPoll::abandon_exchange() {
    m_flow->cancel();
}

void PlayCountPoll::start() {
    m_controls.chart->begin_series();
    set_timer_period(*m_controls.timer, m_period);
    m_controls.start_button->setEnabled(false);
    m_controls.stop_button->setEnabled(true);
}

// Stopping also drops a tick still waiting for its answer, so no count comes
// in after 停止.
void PlayCountPoll::stop() {
    set_timer_period(*m_controls.timer, kStoppedPeriod);
    m_flow->cancel();
    m_controls.start_button->setEnabled(true);
    m_controls.stop_button->setEnabled(false);
}

void PlayCountPoll::poll_once() {
    if (m_flow->running()) {
        return;
    }
    const Text link = text_from_display(m_controls.song_link->text());
    m_flow->start(
        [hosts = m_hosts, shareid = shareid_of_link(m_hosts, link)](std::stop_token cancel) {
            return fetch_play_count(hosts, shareid, std::move(cancel));
        },
        [this](const PlayCountFetch& fetched) { show_play_count(fetched); });
}

// The poll follows the song last opened: another song opened while polling
// starts the chart's series afresh.
void PlayCountPoll::follow_song_link() {
    if (m_controls.timer->isActive()) {
        m_controls.chart->begin_series();
    }
}

// A failed tick keeps the last count shown.
void PlayCountPoll::show_play_count(const PlayCountFetch& fetched) {
    if (fetched.failure) {
        m_controls.chart->add_failure();
        m_status_line->set_message(StatusSource::play_count,
                                   failure_text(play_count_subject(), *fetched.failure));
        return;
    }
    const QString count = display_text(fetched.count);
    m_controls.chart->add_count(count);
    m_controls.count_label->setText(
        label_text(QString::fromUtf8(field_captions::kPlayCount) + count));
    m_status_line->clear_message(StatusSource::play_count);
}

} // namespace velluno
