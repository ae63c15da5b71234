#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QMediaPlayer;
class QWidget;

namespace velluno {

class MprisPlayerAdaptor;
class RecordingPlayer;

// The info window's player on the desktop's media controls: MPRIS 2 on the
// session bus, as org.mpris.MediaPlayer2.velluno (with an instance suffix
// when another Velluno holds that name). Without a session bus there is none,
// and nothing is said.
class DesktopMediaControls final : public QObject {
    Q_OBJECT

public:
    DesktopMediaControls(RecordingPlayer* player, QWidget* window);
    ~DesktopMediaControls() override;

    DesktopMediaControls(const DesktopMediaControls&) = delete;
    DesktopMediaControls& operator=(const DesktopMediaControls&) = delete;

    // The bus name held; empty without a session bus.
    QString bus_name() const { return m_bus_name; }

    // What the adaptors read and do.
    RecordingPlayer* player() const { return m_player; }
    QMediaPlayer* media_player() const;
    QString playback_status() const;
    QVariantMap metadata() const;
    QDBusObjectPath track_id() const;
    void raise_window();

private:
    void follow_media_player();
    void tell_changed(const QVariantMap& changed);

    RecordingPlayer* m_player;
    QPointer<QWidget> m_window;
    MprisPlayerAdaptor* m_player_adaptor = nullptr;
    QString m_bus_name;
    // The player whose state and length are told on the bus.
    QPointer<QMediaPlayer> m_followed;
    // Numbers the recordings played, for their track ids.
    quint64 m_track = 0;
};

} // namespace velluno
