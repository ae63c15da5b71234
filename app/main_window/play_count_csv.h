#pragma once

#include "app/main_window/play_count_series.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velluno {

// The series as CSV in UTF-8: a header line, then one line per tick with its
// ISO 8601 time (milliseconds and the offset from UTC) and its count; a
// failed tick has an empty count. Lines end in CR LF.
QByteArray play_count_csv(const PlayCountSeries& series);

// Writes `contents` to `path` through QSaveFile: the file is there whole, or
// as it was before. Returns why it could not be written, none when it was.
std::optional<QString> save_whole_file(const QString& path, const QByteArray& contents);

} // namespace velluno
