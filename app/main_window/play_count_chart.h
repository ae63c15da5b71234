#pragma once

#include "app/main_window/play_count_series.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;

class QChart;
class QChartView;
class QCategoryAxis;
class QValueAxis;
class QLineSeries;
class QScatterSeries;

namespace velluno {

// The panel under the main window's status line while polling: the latest
// count, its change and rate above a chart of the polled song's play count
// over time (播放量走势), and 导出… (导出走势), which saves the series as CSV.
// It keeps every tick and draws the least and greatest count of each pixel
// column, so a day-long poll repaints as fast as a short one.
class PlayCountChart final : public QWidget {
    Q_OBJECT

public:
    explicit PlayCountChart(QWidget* parent = nullptr);

    // 刷播放量, or another song opened while polling: a new, empty series
    // whose times count from now.
    void begin_series();
    // A tick's answer: the count as the service wrote it, or a failure. A
    // count that is no number is drawn as a failure is, as a gap.
    void add_count(const QString& count_text);
    void add_failure();
    // A tick at a time of its own, as a clock other than the chart's gives it.
    void add_tick(const PlayCountTick& tick);

    // Shows `series` in place of the one shown.
    void show_series(PlayCountSeries series);
    const PlayCountSeries& series() const { return m_series; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void draw_runs(const std::vector<ChartRun>& runs);
    void set_axes();
    QLineSeries* line_at(std::size_t index);
    int pixel_columns() const;
    void export_series();

    PlayCountSeries m_series;
    QElapsedTimer m_clock;
    QLabel* m_summary;
    QPushButton* m_export_button;
    QChartView* m_view;
    QChart* m_chart;
    QCategoryAxis* m_time_axis;
    QValueAxis* m_count_axis;
    // One line per run between gaps, kept for reuse; a run of one point is
    // drawn as a dot.
    std::vector<QLineSeries*> m_lines;
    QScatterSeries* m_lone_points;
    // The time axis's labels as last set, so that a tick that leaves them
    // as they are does not lay the axis out again.
    QStringList m_time_labels;
};

} // namespace velluno
