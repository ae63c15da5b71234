/*
 * Builds CSV bytes from a series and writes bytes to a file in one piece. play_count_csv writes
 * one line per tick, rebuilding each wall-clock time from the series' start; save_whole_file
 * replaces the target only when every step succeeds.
 */
#include "app/main_window/play_count_csv.h"

#include <QSaveFile>

namespace velluno {

namespace {
constexpr auto kHeader = "time,play_count\r\n";
constexpr auto kLineEnd = "\r\n";
constexpr char kSeparator = ',';
// Bytes a line takes at most: the time, the separator, 20 digits, the end.
constexpr qsizetype kLineBytes = 64;

QByteArray iso_time(const QDateTime& started_at, std::chrono::milliseconds since_start) {
    const QDateTime at = started_at.addMSecs(since_start.count());
    // Re-expresses the time at the local offset in force at that instant, so each line's ISO text
    // carries its own offset.
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODateWithMs).toUtf8();
}
} // namespace

QByteArray play_count_csv(const PlayCountSeries& series) {
    QByteArray csv(kHeader);
    csv.reserve(csv.size() + static_cast<qsizetype>(series.ticks().size()) * kLineBytes);
    for (const PlayCountTick& tick : series.ticks()) {
        csv += iso_time(series.started_at(), tick.since_start);
        csv += kSeparator;
        // A failed tick writes nothing here, so its line is the time followed by a bare comma.
        if (tick.count) {
            csv += QByteArray::number(static_cast<qlonglong>(*tick.count));
        }
        csv += kLineEnd;
    }
    return csv;
}

std::optional<QString> save_whole_file(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (file.write(contents) != contents.size()) {
        const QString why = file.errorString();
        // The message is read before cancelWriting, which drops the unfinished file and leaves the
        // target as it was.
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace velluno
