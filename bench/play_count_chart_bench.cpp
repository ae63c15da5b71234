// A day-long poll's chart: how long one more tick takes to reach the screen
// (the series updated, reduced and repainted), and what the series holds,
// beside a raw Qt Charts line that is handed every tick as it comes. Run on
// the offscreen platform unless another is chosen.

#include "app/main_window/play_count_chart.h"
#include "bench/widget_benchmarks.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

namespace velluno {
namespace {

using std::chrono::milliseconds;

constexpr int kDayOfTicks = 86400;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr std::int64_t kFirstCount = 1'000'000;

// A day of ticks, one a second, mostly rising, now and then failing.
PlayCountSeries day_of_ticks() {
    PlayCountSeries series;
    series.start(QDateTime::currentDateTime());
    for (int second = 1; second <= kDayOfTicks; ++second) {
        if (second % 997 == 0) {
            series.add_failure(std::chrono::seconds{second});
        } else {
            series.add_count(std::chrono::seconds{second}, kFirstCount + second / 3);
        }
    }
    return series;
}

void chart_tick_after_a_day(benchmark::State& state) {
    PlayCountChart chart;
    chart.resize(440, 220);
    chart.show_series(day_of_ticks());
    chart.show();
    auto* view = chart.findChild<QChartView*>();
    view->repaint();
    std::int64_t second = kDayOfTicks;
    for (auto _ : state) {
        ++second;
        chart.add_tick({std::chrono::seconds{second}, kFirstCount + second / 3});
        view->repaint();
    }
    state.counters["series_MiB"] = static_cast<double>(chart.series().memory_bytes()) / kMiB;
    state.counters["ticks"] = static_cast<double>(chart.series().ticks().size());
}

// The raw peer: one QLineSeries holding every tick, drawn whole.
void raw_line_tick_after_a_day(benchmark::State& state) {
    auto* line = new QLineSeries;
    QList<QPointF> points;
    points.reserve(kDayOfTicks);
    for (int second = 1; second <= kDayOfTicks; ++second) {
        points.append({second * 1000.0, static_cast<double>(kFirstCount + second / 3)});
    }
    line->replace(points);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->addSeries(line);
    chart->createDefaultAxes();
    QChartView view(chart);
    view.resize(440, 192);
    view.show();
    view.repaint();
    std::int64_t second = kDayOfTicks;
    for (auto _ : state) {
        ++second;
        line->append(static_cast<double>(second) * 1000.0,
                     static_cast<double>(kFirstCount + second / 3));
        chart->axes(Qt::Horizontal).front()->setMax(static_cast<double>(second) * 1000.0);
        view.repaint();
    }
    state.counters["series_MiB"] = static_cast<double>(line->count()) * sizeof(QPointF) / kMiB;
}

BENCHMARK(chart_tick_after_a_day)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(raw_line_tick_after_a_day)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace velluno

int main(int argc, char** argv) {
    return velluno::bench::run_widget_benchmarks(argc, argv);
}
