#pragma once

#include "app/reading/recording_save.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace velluno {

class ExchangeFlow;

// Saving the shown song's recording to a file the user chooses, from the
// playback strip: 保存录音 asks where, then streams the recording there on a
// worker while 保存进度 and 保存状态 show how far it has come; meanwhile the
// button is 取消保存. One save at a time; it goes on for its own song when
// another is shown, and ends, leaving nothing behind, with the window.
class RecordingSaving final : public QObject {
    Q_OBJECT

public:
    // Gets the path to save to, given the suggested one; empty: not saved.
    using TargetChooser = std::function<QString(const QString& suggested_path)>;

    // The controls are made in `window`, in the strip's row from `top`.
    RecordingSaving(QWidget* window, int top);
    ~RecordingSaving() override;

    RecordingSaving(const RecordingSaving&) = delete;
    RecordingSaving& operator=(const RecordingSaving&) = delete;

    // The song shown: its name, and its recording's address when that is an
    // http(s) address, which 保存录音 needs.
    void offer(const QString& song_name, const std::optional<QUrl>& address);

    // 保存录音, which is 取消保存 while a save runs.
    QPushButton* button() const { return m_button; }

    bool running() const;
    // 取消保存 or Esc: the running save stops and leaves nothing behind.
    // False when none ran.
    bool cancel();

    // Where saves go from now on, in place of the save dialog.
    void choose_target_with(TargetChooser chooser);

signals:
    // A save ended, whichever way; 保存状态 says which.
    void finished();

private:
    struct Song {
        QString name;
        QUrl address;
    };

    void save_clicked();
    void learn_format(const Song& song);
    void ask_and_save(const Song& song, const QString& extension);
    void start_saving(const Song& song, const QString& path);
    void show_saved(const RecordingSave& saved);
    void show_progress();
    void set_running(bool running);
    void set_state(const QString& state);
    QString for_song(const QString& state) const;
    void open_folder() const;

    QWidget* m_window;
    QPushButton* m_button;
    QProgressBar* m_progress_bar;
    QLabel* m_state;
    QPushButton* m_open_folder;
    ExchangeFlow* m_flow;
    TargetChooser m_choose_target;

    std::optional<Song> m_offered;
    // The song of the save that runs, and the file it goes to.
    Song m_saving;
    QString m_path;
    std::shared_ptr<SaveProgress> m_progress;
    QTimer m_progress_ticks;
    QElapsedTimer m_since_start;
};

} // namespace velluno
