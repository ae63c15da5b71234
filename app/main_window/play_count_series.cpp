/*
 * Keeps a poll's ticks with running summaries, and reduces them for drawing. PlayCountSeries
 * updates first, least, greatest and the latest successful index on each count, so the summaries
 * need no scan; rate_per_minute walks back only over the last minute. reduce_to_columns maps each
 * tick's time to a pixel column and lets ColumnReduction keep each column's extremes, cutting a
 * run where a column holds no count.
 */
#include "app/main_window/play_count_series.h"

#include <algorithm>

namespace velluno {

namespace {

constexpr std::chrono::milliseconds kRateWindow = std::chrono::minutes{1};

QPointF chart_point(const PlayCountTick& tick) {
    return {static_cast<double>(tick.since_start.count()), static_cast<double>(*tick.count)};
}

// The ticks of one pixel column as the chart draws them: the least and the
// greatest count in the order they came, or a gap when every tick failed.
class ColumnReduction {
public:
    // Failed ticks are ignored, so a column becomes a gap only when none of its ticks counted;
    // strict comparisons keep the earliest tick among equal counts.
    void add(const PlayCountTick& tick) {
        if (!tick.count) {
            return;
        }
        if (!m_least || *tick.count < *m_least->count) {
            m_least = tick;
        }
        if (!m_greatest || *tick.count > *m_greatest->count) {
            m_greatest = tick;
        }
    }

    // Ends the column: its points go on the run, or a gap ends the run.
    void end(std::vector<ChartRun>& runs, ChartRun& run) {
        if (!m_least) {
            if (!run.empty()) {
                runs.push_back(std::move(run));
                run.clear();
            }
            return;
        }
        // Points go in time order: ticks at 2 s (count 90) and 5 s (count 70) put the 2 s point
        // first. When one tick is both least and greatest, as with a single count or all-equal
        // counts, one point is added.
        const bool least_first = m_least->since_start <= m_greatest->since_start;
        run.push_back(chart_point(least_first ? *m_least : *m_greatest));
        if (m_least->since_start != m_greatest->since_start) {
            run.push_back(chart_point(least_first ? *m_greatest : *m_least));
        }
        m_least.reset();
        m_greatest.reset();
    }

private:
    std::optional<PlayCountTick> m_least;
    std::optional<PlayCountTick> m_greatest;
};

} // namespace

void PlayCountSeries::start(const QDateTime& started_at) {
    m_started_at = started_at;
    m_ticks.clear();
    m_first_count.reset();
    m_min_count.reset();
    m_max_count.reset();
    m_latest_count_index.reset();
}

void PlayCountSeries::add_count(std::chrono::milliseconds since_start, std::int64_t count) {
    m_latest_count_index = m_ticks.size();
    m_ticks.push_back({since_start, count});
    if (!m_first_count) {
        m_first_count = count;
    }
    m_min_count = std::min(m_min_count.value_or(count), count);
    m_max_count = std::max(m_max_count.value_or(count), count);
}

void PlayCountSeries::add_failure(std::chrono::milliseconds since_start) {
    m_ticks.push_back({since_start, std::nullopt});
}

std::chrono::milliseconds PlayCountSeries::span() const {
    return m_ticks.empty() ? std::chrono::milliseconds{0} : m_ticks.back().since_start;
}

std::optional<std::int64_t> PlayCountSeries::latest_count() const {
    if (!m_latest_count_index) {
        return std::nullopt;
    }
    return m_ticks[*m_latest_count_index].count;
}

std::optional<std::int64_t> PlayCountSeries::first_count() const {
    return m_first_count;
}

// Walks back from the latest count to the earliest one within the minute;
// a minute of ticks is a few dozen steps however long the poll.
std::optional<double> PlayCountSeries::rate_per_minute() const {
    if (!m_latest_count_index) {
        return std::nullopt;
    }
    const PlayCountTick& latest = m_ticks[*m_latest_count_index];
    const PlayCountTick* earliest = nullptr;
    // Starts one before the latest and stops at the first tick more than a minute older; a tick
    // exactly a minute older still counts. Latest 1000 at 90 s with counts 940 at 30 s and 950 at
    // 40 s gives (1000 - 940) / 1 min = 60.
    for (std::size_t i = *m_latest_count_index; i-- > 0;) {
        if (latest.since_start - m_ticks[i].since_start > kRateWindow) {
            break;
        }
        if (m_ticks[i].count) {
            earliest = &m_ticks[i];
        }
    }
    // Equal times would make the elapsed minutes zero; such a pair, like a lone count, has no
    // rate.
    if (earliest == nullptr || earliest->since_start == latest.since_start) {
        return std::nullopt;
    }
    const double change =
        static_cast<double>(*latest.count) - static_cast<double>(*earliest->count);
    const std::chrono::duration<double, std::ratio<60>> elapsed =
        latest.since_start - earliest->since_start;
    return change / elapsed.count();
}

std::optional<std::pair<std::int64_t, std::int64_t>> PlayCountSeries::count_range() const {
    if (!m_min_count) {
        return std::nullopt;
    }
    return std::pair{*m_min_count, *m_max_count};
}

std::size_t PlayCountSeries::memory_bytes() const {
    // Uses capacity, so room reserved but not yet filled counts too.
    return sizeof(*this) + m_ticks.capacity() * sizeof(PlayCountTick);
}

std::vector<ChartRun> reduce_to_columns(const std::vector<PlayCountTick>& ticks,
                                        std::chrono::milliseconds span, int columns) {
    std::vector<ChartRun> runs;
    ChartRun run;
    ColumnReduction column;
    // Zero or negative column counts act as one column and an empty span as 1 ms, so the divisor
    // below is positive.
    const std::int64_t last_column = std::max(columns, 1) - 1;
    const std::int64_t span_ms = std::max<std::int64_t>(span.count(), 1);
    std::int64_t current = -1;
    for (const PlayCountTick& tick : ticks) {
        const std::int64_t index =
            std::min(last_column, tick.since_start.count() * (last_column + 1) / span_ms);
        if (index != current && current >= 0) {
            column.end(runs, run);
        }
        current = index;
        column.add(tick);
    }
    if (current >= 0) {
        column.end(runs, run);
    }
    if (!run.empty()) {
        runs.push_back(std::move(run));
    }
    return runs;
}

std::optional<std::int64_t> play_count_value(const QString& count_text) {
    // Digits only, so signs, spaces and an empty text are refused before parsing; toLongLong then
    // fails on digits beyond the int64 range.
    if (count_text.isEmpty() || !std::all_of(count_text.cbegin(), count_text.cend(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    bool read = false;
    const qlonglong value = count_text.toLongLong(&read);
    if (!read) {
        return std::nullopt;
    }
    return std::int64_t{value};
}

} // namespace velluno
