#pragma once

#include "app/main_window/play_count_series.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace velluno {

// A count with a comma every three digits, as "12,345".
QString grouped_count(std::int64_t count);

// The line above the chart, as "12,345　+210　每分钟 +12"; empty before the
// first count.
QString play_count_summary(const PlayCountSeries& series);
// What assistive technology reads for the chart: the same three figures.
QString play_count_description(const PlayCountSeries& series);

// The time axis: labels at round steps from 0 to `span`, as m:ss, or as h:mm
// once the span passes an hour, and the title that says which.
struct TimeAxisLabel {
    std::chrono::milliseconds at;
    QString text;
};
struct TimeAxisLabels {
    QString title;
    std::vector<TimeAxisLabel> labels;
};
TimeAxisLabels time_axis_labels(std::chrono::milliseconds span);

} // namespace velluno
