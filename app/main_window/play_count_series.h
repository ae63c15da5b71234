#pragma once

#include <QDateTime>
#include <QPointF>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velluno {

// One poll tick: when its answer came, counted from the start of polling, and
// the count it read; no count when the tick failed.
struct PlayCountTick {
    std::chrono::milliseconds since_start;
    std::optional<std::int64_t> count;
};

// Every tick of one poll of one song, from 刷播放量 on, kept whole however
// long the poll runs. Times only grow; counts are kept as the service gave
// them, drops included.
class PlayCountSeries {
public:
    // Starts a new, empty series at `started_at` (wall-clock time, for the export).
    void start(const QDateTime& started_at);
    void add_count(std::chrono::milliseconds since_start, std::int64_t count);
    void add_failure(std::chrono::milliseconds since_start);

    QDateTime started_at() const { return m_started_at; }
    const std::vector<PlayCountTick>& ticks() const { return m_ticks; }
    // The time of the last tick, 0 before the first.
    std::chrono::milliseconds span() const;

    // The last count read and the first one, none before a tick succeeded.
    std::optional<std::int64_t> latest_count() const;
    std::optional<std::int64_t> first_count() const;
    // The change per minute over the last minute of counts: from the earliest
    // count at most a minute before the latest to the latest. None while
    // fewer than two counts lie in that minute.
    std::optional<double> rate_per_minute() const;

    // The least and greatest count, none before a tick succeeded.
    std::optional<std::pair<std::int64_t, std::int64_t>> count_range() const;

    // The bytes the kept ticks hold.
    std::size_t memory_bytes() const;

private:
    QDateTime m_started_at;
    std::vector<PlayCountTick> m_ticks;
    std::optional<std::int64_t> m_first_count;
    std::optional<std::int64_t> m_min_count;
    std::optional<std::int64_t> m_max_count;
    std::optional<std::size_t> m_latest_count_index;
};

// What the chart draws of a series: runs of points (x in milliseconds since
// the start, y the count) between gaps, reduced to at most the least and
// the greatest count of each pixel column. A column whose ticks all failed
// is a gap; a failed tick among counts in the same column is narrower than a
// pixel and leaves the line whole.
using ChartRun = std::vector<QPointF>;
std::vector<ChartRun> reduce_to_columns(const std::vector<PlayCountTick>& ticks,
                                        std::chrono::milliseconds span, int columns);

// A count as the service wrote it, read as a number: digits only, at most
// what 64 bits hold. None for anything else, which the chart shows as a gap.
std::optional<std::int64_t> play_count_value(const QString& count_text);

} // namespace velluno
