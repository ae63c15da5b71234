#pragma once

// A user's whole visit, recorded as the windows show it: the query, every
// further page, the first song with its cover, one play-count tick and, when
// asked for, the song's recording played in the info window. Running it
// against two ways of reaching the same service shows whether the windows
// show the same.

#include "net/service_hosts.h"
#include "tools/demo-service/sample_singers.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velluno::test {

struct ShownFlow {
    QString card;
    QImage avatar;
    // Each row's cells, after every page was loaded.
    QList<QStringList> rows;
    QString song_name;
    QString introduction;
    QList<QStringList> comments;
    QImage cover;
    // Whether 标签3 showed a count after one poll tick (the count itself
    // grows with every request the service answers).
    bool play_count_shown = false;
    // The main window's status line once everything settled.
    QString status;
    // With the recording played: 播放状态 while it played and once it ended,
    // and the recording's length as the player read it.
    QString playing_state;
    QString ended_state;
    qint64 recording_length = 0;

    bool operator==(const ShownFlow&) const = default;
};

// Whether the visit ends with the song's recording played to its end (in a
// run with a sound device).
enum class RecordingPlay { skipped, played };

// Queries `singer` in a new main window talking to `hosts`, loads every
// further page, opens the first song, waits until its cover is shown, polls
// its play count once, and plays its recording when asked. `between_steps`
// runs between any two of these steps.
ShownFlow run_shown_flow(
    const ServiceHosts& hosts, const demo::SampleSinger& singer,
    const std::function<void()>& between_steps = [] {},
    RecordingPlay recording = RecordingPlay::skipped);

// `flow` with every `from` in its texts written as `to` (a host named in
// the share links).
ShownFlow with_host_replaced(ShownFlow flow, const QString& from, const QString& to);

} // namespace velluno::test
