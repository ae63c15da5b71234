#pragma once

// Fixed texts of the play-count chart under the main window's status line.
// "%1", "%2" and "%3" are filled in with QString::arg.

namespace velluno::chart_texts {

// Above the chart: the latest count, the change since the start and the rate
// over the last minute, apart by full-width spaces.
inline constexpr auto kSummary = "%1\u3000%2\u3000每分钟 %3";
// The rate before two counts lie within a minute.
inline constexpr auto kNoRate = "—";

// What assistive technology reads for the chart, kept current.
inline constexpr auto kChartName = "播放量走势";
inline constexpr auto kDescription = "最新播放量 %1，比开始时 %2，每分钟 %3";
inline constexpr auto kNoCountYet = "还没有播放量";

// The axes.
inline constexpr auto kMinutesAxisTitle = "时间（分:秒）";
inline constexpr auto kHoursAxisTitle = "时间（时:分）";
inline constexpr auto kCountAxisTitle = "播放量";

// Saving the series.
inline constexpr auto kExportCaption = "导出…";
inline constexpr auto kExportDescription = "把播放量走势存为 CSV 文件";
inline constexpr auto kExportDialogTitle = "导出播放量走势";
inline constexpr auto kExportFileFilter = "CSV 文件 (*.csv)";
// The name offered: the chart's name and the start of polling.
inline constexpr auto kExportFileName = "播放量走势-%1.csv";
inline constexpr auto kExportFailedTitle = "导出失败";
inline constexpr auto kExportFailed = "无法保存 %1：%2";

} // namespace velluno::chart_texts
