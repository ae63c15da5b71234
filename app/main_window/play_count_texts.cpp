/*
 * Formats a series' figures and the chart's time axis as text. The summary and the description
 * fill their templates with the grouped latest count, the signed change since the first count and
 * the rounded per-minute rate. time_axis_labels picks the first step on a fixed ladder that
 * divides the span into no more than six steps, then labels each step as m:ss, or as h:mm past an
 * hour.
 */
#include "app/main_window/play_count_texts.h"

#include "app/texts/chart_texts.h"

#include <array>
#include <cmath>

namespace velluno {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kDigitsPerGroup = 3;
constexpr auto kGroupSeparator = u',';
constexpr milliseconds kHour = std::chrono::hours{1};
// At most this many steps along the time axis.
constexpr int kMostTimeSteps = 6;
constexpr std::array<seconds, 18> kTimeSteps{
    seconds{1},    seconds{2},    seconds{5},     seconds{10},    seconds{15},    seconds{30},
    seconds{60},   seconds{120},  seconds{300},   seconds{600},   seconds{900},   seconds{1800},
    seconds{3600}, seconds{7200}, seconds{10800}, seconds{21600}, seconds{43200}, seconds{86400}};

QString signed_count(std::int64_t change) {
    const QString digits = grouped_count(change < 0 ? -change : change);
    return (change < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

QString rate_text(const PlayCountSeries& series) {
    const std::optional<double> rate = series.rate_per_minute();
    if (!rate) {
        return QString::fromUtf8(chart_texts::kNoRate);
    }
    // Rounded to the nearest whole count before signing, so 11.6 per minute shows as +12.
    return signed_count(std::llround(*rate));
}

QString filled(const char* text, const PlayCountSeries& series) {
    const std::int64_t latest = *series.latest_count();
    return QString::fromUtf8(text).arg(
        grouped_count(latest), signed_count(latest - *series.first_count()), rate_text(series));
}

QString two_digits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString time_label(milliseconds at, bool in_hours) {
    const std::int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(at).count();
    if (in_hours) {
        // 90 minutes gives 1:30; below an hour, 125,000 ms gives 2 minutes and 125 % 60 = 5
        // seconds, so 2:05.
        return QStringLiteral("%1:%2").arg(minutes / 60).arg(two_digits(minutes % 60));
    }
    const std::int64_t whole_seconds = std::chrono::duration_cast<seconds>(at).count();
    return QStringLiteral("%1:%2").arg(minutes).arg(two_digits(whole_seconds % 60));
}

seconds time_step(milliseconds span) {
    for (const seconds step : kTimeSteps) {
        // Integer division of durations: a 45 s span gives 45, 22 and 9 for 1, 2 and 5 s, then 4
        // for 10 s, so the labels fall at 0, 10, 20, 30 and 40 s.
        if (span / step <= kMostTimeSteps) {
            return step;
        }
    }
    // Past six days, a step of 86,400 s is too fine; the step becomes a sixth of the span rounded
    // up to whole days.
    return std::chrono::ceil<std::chrono::days>(span / kMostTimeSteps);
}

} // namespace

QString grouped_count(std::int64_t count) {
    const QString digits = QString::number(count);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / kDigitsPerGroup);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype left = digits.size() - i;
        // The digit check keeps a comma from following the minus sign: -123456 has six characters
        // left after the sign, yet gives -123,456.
        if (i > 0 && left % kDigitsPerGroup == 0 && digits[i - 1].isDigit()) {
            grouped += kGroupSeparator;
        }
        grouped += digits[i];
    }
    return grouped;
}

QString play_count_summary(const PlayCountSeries& series) {
    if (!series.latest_count()) {
        return {};
    }
    return filled(chart_texts::kSummary, series);
}

QString play_count_description(const PlayCountSeries& series) {
    if (!series.latest_count()) {
        return QString::fromUtf8(chart_texts::kNoCountYet);
    }
    return filled(chart_texts::kDescription, series);
}

TimeAxisLabels time_axis_labels(milliseconds span) {
    const bool in_hours = span > kHour;
    TimeAxisLabels axis{
        QString::fromUtf8(in_hours ? chart_texts::kHoursAxisTitle : chart_texts::kMinutesAxisTitle),
        {}};
    const milliseconds step = time_step(span);
    // Labels run from 0 to the last step not past the span; a zero span gives the single label at
    // 0.
    for (milliseconds at{0}; at <= span; at += step) {
        axis.labels.push_back({at, time_label(at, in_hours)});
    }
    return axis;
}

} // namespace velluno
