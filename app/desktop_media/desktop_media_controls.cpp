/*
 * Puts the RecordingPlayer on the session bus as an MPRIS 2 player. The constructor attaches the
 * root and player adaptors to this object, registers it at the MPRIS object path and then claims a
 * bus name. If no name can be had, it undoes the registration; only once a name is held does it
 * listen to the player. The adaptors call back into this class for status, metadata and raising
 * the window, and changes go out as PropertiesChanged or Seeked signals. Each recording that
 * starts raises a counter that forms its track id.
 */
#include "app/desktop_media/desktop_media_controls.h"

#include "app/desktop_media/mpris_adaptors.h"
#include "app/info_window/recording_player.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QWidget>

namespace velluno {

namespace {

constexpr auto kBusName = "org.mpris.MediaPlayer2.velluno";
constexpr auto kInstanceSuffix = ".instance%1";
constexpr auto kObjectPath = "/org/mpris/MediaPlayer2";
constexpr auto kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr auto kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr auto kPropertiesChanged = "PropertiesChanged";
constexpr auto kTrackPath = "/io/github/velluno/Velluno/track/%1";
constexpr qlonglong kMicrosPerMilli = 1000;
constexpr auto kBusAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr auto kRuntimeFolderVariable = "XDG_RUNTIME_DIR";
constexpr auto kDefaultBusSocket = "/bus";

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The first of the name and the name with this process's suffix that the bus gives us.
QString registered_name(QDBusConnection& bus) {
    const QString instance_name =
        text(kBusName) + text(kInstanceSuffix).arg(QCoreApplication::applicationPid());
    // The plain name is tried first. DontQueueService and DontAllowReplacement make the request
    // fail at once when another process holds the name, so a second running copy falls through to
    // the name ending in ".instance" and its process id. An empty result means neither name could
    // be registered.
    for (const QString& name : {text(kBusName), instance_name}) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            return name;
        }
    }
    return {};
}

// Whether the session names a bus, or has one where the bus library looks
// by default. Asked without either, the bus library would start a bus of its
// own (dbus-launch) where a display is open.
bool session_has_bus() {
    if (qEnvironmentVariableIsSet(kBusAddressVariable)) {
        return true;
    }
    const QString runtime = qEnvironmentVariable(kRuntimeFolderVariable);
    // Without an address, the bus is looked for as the socket "bus" inside the runtime folder.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + text(kDefaultBusSocket));
}

} // namespace

DesktopMediaControls::DesktopMediaControls(RecordingPlayer* player, QWidget* window)
    : QObject(player), m_player(player), m_window(window) {
    if (!session_has_bus()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // The adaptors are children of this object and are exported with it by registerObject, so they
    // must exist before that call.
    new MprisRootAdaptor(this);
    m_player_adaptor = new MprisPlayerAdaptor(this);
    if (!bus.registerObject(text(kObjectPath), this)) {
        return;
    }
    m_bus_name = registered_name(bus);
    if (m_bus_name.isEmpty()) {
        bus.unregisterObject(text(kObjectPath));
        return;
    }
    // The counter is raised before the metadata is built. The first recording therefore gets track
    // 1, and metadata() stops returning an empty map.
    connect(m_player, &RecordingPlayer::recording_started, this, [this] {
        ++m_track;
        follow_media_player();
        tell_changed({{QStringLiteral("Metadata"), metadata()}});
    });
    connect(m_player, &RecordingPlayer::volume_changed, this, [this](double volume) {
        tell_changed({{QStringLiteral("Volume"), volume}});
    });
    // The player reports positions in milliseconds and MPRIS expects microseconds, so 1500 ms goes
    // out as 1500000.
    connect(m_player, &RecordingPlayer::seeked, m_player_adaptor,
            [this](qint64 position) { emit m_player_adaptor->Seeked(position * kMicrosPerMilli); });
}

DesktopMediaControls::~DesktopMediaControls() {
    // An empty name means the constructor stopped before it held a name, so there is nothing left
    // to undo here.
    if (m_bus_name.isEmpty()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(text(kObjectPath));
    bus.interface()->unregisterService(m_bus_name);
}

QMediaPlayer* DesktopMediaControls::media_player() const {
    return m_player->player();
}

QString DesktopMediaControls::playback_status() const {
    const QMediaPlayer* player = media_player();
    if (player == nullptr) {
        return QStringLiteral("Stopped");
    }
    switch (player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return QStringLiteral("Playing");
    case QMediaPlayer::PausedState:
        return QStringLiteral("Paused");
    case QMediaPlayer::StoppedState:
        break;
    }
    // "Stopped" also covers a missing player and the stopped state.
    return QStringLiteral("Stopped");
}

QDBusObjectPath DesktopMediaControls::track_id() const {
    return QDBusObjectPath(text(kTrackPath).arg(m_track));
}

QVariantMap DesktopMediaControls::metadata() const {
    // Before any recording has started there is no track, and the bus is told an empty map.
    if (m_track == 0) {
        return {};
    }
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(track_id())},
        {QStringLiteral("xesam:title"), m_player->song()},
    };
    if (m_player->cover().isValid()) {
        metadata.insert(QStringLiteral("mpris:artUrl"), m_player->cover().toString());
    }
    // The length is left out while the duration is not yet known. A later durationChanged sends
    // the metadata again with the length.
    if (const QMediaPlayer* player = media_player(); player != nullptr && player->duration() > 0) {
        metadata.insert(QStringLiteral("mpris:length"), player->duration() * kMicrosPerMilli);
    }
    return metadata;
}

void DesktopMediaControls::raise_window() {
    if (QWidget* window = m_window.data()) {
        window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

// A recording streamed and a recording played from memory have players of
// their own: each new one is followed once.
void DesktopMediaControls::follow_media_player() {
    QMediaPlayer* player = media_player();
    // Comparing with m_followed keeps the same player from being connected twice.
    if (player == nullptr || player == m_followed) {
        return;
    }
    m_followed = player;
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this] {
        tell_changed({{QStringLiteral("PlaybackStatus"), playback_status()}});
    });
    connect(player, &QMediaPlayer::durationChanged, this, [this] {
        tell_changed({{QStringLiteral("Metadata"), metadata()}});
    });
}

void DesktopMediaControls::tell_changed(const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(text(kObjectPath), text(kPropertiesInterface),
                                                     text(kPropertiesChanged));
    // PropertiesChanged carries the interface name, the changed properties with their values, and
    // an empty list of invalidated properties.
    signal << text(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

} // namespace velluno
