#include "app/main_window/play_count_chart.h"

#include "app/main_window/play_count_csv.h"
#include "app/main_window/play_count_texts.h"
#include "app/texts/chart_texts.h"
#include "app/texts/control_names.h"
#include "app/widgets/window_controls.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace velluno {

namespace {

using std::chrono::milliseconds;

// Places inside the panel, whose width is the status line's.
constexpr QRect kSummaryPlace{0, 0, 360, 24};
constexpr QRect kExportPlace{364, 0, 76, 24};
constexpr QRect kViewPlace{0, 28, 440, 192};
// The time axis spans at least this, so that the first ticks do not fill it.
constexpr milliseconds kShortestSpan = std::chrono::minutes{1};
constexpr int kCountSteps = 4;
constexpr qreal kDotSize = 5.0;
constexpr QColor kLineColor{0x20, 0x9f, 0xdf};
constexpr auto kCountLabelFormat = "%.0f";
constexpr int kChartMargin = 2;
constexpr auto kFileNameTime = "yyyyMMdd-HHmmss";

// Count axis bounds at round steps around the counts, one step wide at least.
struct CountAxis {
    double low;
    double high;
    int ticks;
};

double round_step(double rough) {
    const double scale = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * scale >= rough) {
            return factor * scale;
        }
    }
    return 10.0 * scale;
}

CountAxis count_axis(std::pair<std::int64_t, std::int64_t> range) {
    const auto low = static_cast<double>(range.first);
    const auto high = static_cast<double>(range.second);
    const double step = round_step(std::max(1.0, (high - low) / kCountSteps));
    CountAxis axis{std::floor(low / step) * step, std::ceil(high / step) * step, 0};
    if (axis.high <= axis.low) {
        axis.high = axis.low + step;
    }
    axis.ticks = static_cast<int>(std::lround((axis.high - axis.low) / step)) + 1;
    return axis;
}

QString export_file_name(const QDateTime& started_at) {
    const QString name = QString::fromUtf8(chart_texts::kExportFileName)
                             .arg(started_at.toString(QString::fromLatin1(kFileNameTime)));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
}

} // namespace

PlayCountChart::PlayCountChart(QWidget* parent)
    : QWidget(parent),
      m_summary(add_label(this, main_window_controls::kChartSummary, kSummaryPlace, "")),
      m_export_button(add_button(this, main_window_controls::kChartExport, kExportPlace,
                                 chart_texts::kExportCaption)),
      m_view(add_control<QChartView>(this, main_window_controls::kPlayCountChart, kViewPlace)),
      m_chart(new QChart), m_time_axis(new QCategoryAxis(m_chart)),
      m_count_axis(new QValueAxis(m_chart)), m_lone_points(new QScatterSeries(m_chart)) {
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin));
    m_chart->setBackgroundRoundness(0);
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_time_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_count_axis->setLabelFormat(QString::fromLatin1(kCountLabelFormat));
    m_count_axis->setTitleText(QString::fromUtf8(chart_texts::kCountAxisTitle));
    m_chart->addAxis(m_time_axis, Qt::AlignBottom);
    m_chart->addAxis(m_count_axis, Qt::AlignLeft);
    m_lone_points->setMarkerSize(kDotSize);
    m_lone_points->setColor(kLineColor);
    m_lone_points->setBorderColor(kLineColor);
    m_chart->addSeries(m_lone_points);
    m_lone_points->attachAxis(m_time_axis);
    m_lone_points->attachAxis(m_count_axis);
    m_view->setChart(m_chart);
    m_view->setRenderHint(QPainter::Antialiasing);
    name_for_assistive_technology(m_view, chart_texts::kChartName);
    name_for_assistive_technology(m_export_button, chart_texts::kExportCaption,
                                  chart_texts::kExportDescription);
    connect(m_export_button, &QPushButton::clicked, this, &PlayCountChart::export_series);
    redraw();
}

void PlayCountChart::begin_series() {
    m_clock.start();
    PlayCountSeries series;
    series.start(QDateTime::currentDateTime());
    show_series(std::move(series));
}

void PlayCountChart::add_count(const QString& count_text) {
    add_tick({milliseconds{m_clock.elapsed()}, play_count_value(count_text)});
}

void PlayCountChart::add_failure() {
    add_tick({milliseconds{m_clock.elapsed()}, std::nullopt});
}

void PlayCountChart::show_series(PlayCountSeries series) {
    m_series = std::move(series);
    redraw();
}

void PlayCountChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

void PlayCountChart::add_tick(const PlayCountTick& tick) {
    if (tick.count) {
        m_series.add_count(tick.since_start, *tick.count);
    } else {
        m_series.add_failure(tick.since_start);
    }
    redraw();
}

// The summary, the description and the axes follow the series; the series
// itself is drawn reduced to the plot's pixel columns.
void PlayCountChart::redraw() {
    m_summary->setText(play_count_summary(m_series));
    m_view->setAccessibleDescription(play_count_description(m_series));
    set_axes();
    const milliseconds span = std::max(m_series.span(), kShortestSpan);
    draw_runs(reduce_to_columns(m_series.ticks(), span, pixel_columns()));
}

void PlayCountChart::draw_runs(const std::vector<ChartRun>& runs) {
    QList<QPointF> lone_points;
    std::size_t lines = 0;
    for (const ChartRun& run : runs) {
        if (run.size() == 1) {
            lone_points.append(run.front());
        } else {
            line_at(lines++)->replace(QList<QPointF>(run.begin(), run.end()));
        }
    }
    for (std::size_t unused = lines; unused < m_lines.size(); ++unused) {
        m_lines[unused]->clear();
    }
    m_lone_points->replace(lone_points);
}

void PlayCountChart::set_axes() {
    const milliseconds span = std::max(m_series.span(), kShortestSpan);
    const TimeAxisLabels time = time_axis_labels(span);
    QStringList texts;
    for (const TimeAxisLabel& label : time.labels) {
        texts.append(label.text);
    }
    if (texts != m_time_labels) {
        for (const QString& old : m_time_axis->categoriesLabels()) {
            m_time_axis->remove(old);
        }
        for (const TimeAxisLabel& label : time.labels) {
            m_time_axis->append(label.text, static_cast<double>(label.at.count()));
        }
        m_time_axis->setTitleText(time.title);
        m_time_labels = texts;
    }
    m_time_axis->setRange(0.0, static_cast<double>(span.count()));
    const CountAxis count = count_axis(m_series.count_range().value_or(std::pair{0, 0}));
    m_count_axis->setRange(count.low, count.high);
    m_count_axis->setTickCount(count.ticks);
}

QLineSeries* PlayCountChart::line_at(std::size_t index) {
    while (m_lines.size() <= index) {
        auto* line = new QLineSeries(m_chart);
        line->setColor(kLineColor);
        m_chart->addSeries(line);
        line->attachAxis(m_time_axis);
        line->attachAxis(m_count_axis);
        m_lines.push_back(line);
    }
    return m_lines[index];
}

// The plot's width in pixels, or the view's before the chart is laid out.
int PlayCountChart::pixel_columns() const {
    const auto plot_width = static_cast<int>(m_chart->plotArea().width());
    return std::max(1, plot_width > 0 ? plot_width : m_view->width());
}

void PlayCountChart::export_series() {
    const QString path = QFileDialog::getSaveFileName(
        this, QString::fromUtf8(chart_texts::kExportDialogTitle),
        export_file_name(m_series.started_at()), QString::fromUtf8(chart_texts::kExportFileFilter));
    if (path.isEmpty()) {
        return;
    }
    if (const std::optional<QString> why = save_whole_file(path, play_count_csv(m_series))) {
        QMessageBox::warning(this, QString::fromUtf8(chart_texts::kExportFailedTitle),
                             QString::fromUtf8(chart_texts::kExportFailed)
                                 .arg(QDir::toNativeSeparators(path), *why));
    }
}

} // namespace velluno
