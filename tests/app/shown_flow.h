#pragma once

// A user's whole visit, recorded as the windows show it: the query, every
// further page, the first song with its cover, and one play-count tick. Running it against two
// ways of reaching the same service shows whether the windows show the same.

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

    bool operator==(const ShownFlow&) const = default;
};

// Queries `singer` in a new main window talking to `hosts`, loads every
// further page, opens the first song, waits until its cover is shown, and
// polls its play count once. `between_steps` runs between any two of these
// steps.
ShownFlow run_shown_flow(
    const ServiceHosts& hosts, const demo::SampleSinger& singer,
    const std::function<void()>& between_steps = [] {});

// `flow` with every `from` in its texts written as `to` (a host named in
// the share links).
ShownFlow with_host_replaced(ShownFlow flow, const QString& from, const QString& to);

} // namespace velluno::test
