#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace velluno {

class DesktopMediaControls;

// org.mpris.MediaPlayer2: who plays, as the desktop's media controls list it.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ can_quit CONSTANT)
    Q_PROPERTY(bool CanRaise READ can_raise CONSTANT)
    Q_PROPERTY(bool HasTrackList READ has_track_list CONSTANT)
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktop_entry CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supported_uri_schemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supported_mime_types CONSTANT)

public:
    explicit MprisRootAdaptor(DesktopMediaControls* controls);

    bool can_quit() const { return false; }
    bool can_raise() const { return true; }
    bool has_track_list() const { return false; }
    QString identity() const;
    QString desktop_entry() const;
    QStringList supported_uri_schemes() const { return {}; }
    QStringList supported_mime_types() const { return {}; }

public slots:
    void Raise();  // NOLINT(readability-identifier-naming): the bus's name
    void Quit() {} // NOLINT(readability-identifier-naming): CanQuit is false

private:
    DesktopMediaControls* m_controls;
};

// org.mpris.MediaPlayer2.Player: the recording that plays and its controls.
// The properties that change are announced on the bus, by the
// PropertiesChanged signal of org.freedesktop.DBus.Properties and, for the
// position, by Seeked; a Qt notify signal would reach no one.
// clazy:excludeall=qproperty-without-notify
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playback_status)
    Q_PROPERTY(double Rate READ rate CONSTANT)
    Q_PROPERTY(double MinimumRate READ rate CONSTANT)
    Q_PROPERTY(double MaximumRate READ rate CONSTANT)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE set_volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ cannot CONSTANT)
    Q_PROPERTY(bool CanGoPrevious READ cannot CONSTANT)
    Q_PROPERTY(bool CanPlay READ can_control CONSTANT)
    Q_PROPERTY(bool CanPause READ can_control CONSTANT)
    Q_PROPERTY(bool CanSeek READ can_control CONSTANT)
    Q_PROPERTY(bool CanControl READ can_control CONSTANT)

public:
    explicit MprisPlayerAdaptor(DesktopMediaControls* controls);

    QString playback_status() const;
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const;
    void set_volume(double volume);
    qlonglong position() const;
    bool cannot() const { return false; }
    bool can_control() const { return true; }

    // The bus's names, as MPRIS spells them.
    // NOLINTBEGIN(readability-identifier-naming)
public slots:
    void Next() {}
    void Previous() {}
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);
    // NOLINTEND(readability-identifier-naming)

private:
    DesktopMediaControls* m_controls;
};

} // namespace velluno
