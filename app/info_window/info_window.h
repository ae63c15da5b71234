#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace velluno {

class RecordingPlayer;
class RecordingSaving;

// The song shown beside the main window: name, introduction, cover, the
// listeners' comments, the two play buttons and the playback strip with its
// save button. A top-level window of its own
// that deletes itself when closed and never keeps the program running.
class InfoWindow final : public QWidget {
    Q_OBJECT

public:
    InfoWindow();

    QLabel* name_label() const { return m_name_label; }
    QLabel* introduction_label() const { return m_introduction_label; }
    QLabel* cover_box() const { return m_cover_box; }
    QTableWidget* comment_list() const { return m_comment_list; }
    QPushButton* play_button() const { return m_play_button; }
    QPushButton* browser_button() const { return m_browser_button; }

    // The player and its strip; playing stops when the window goes.
    RecordingPlayer* recording_player() const { return m_recording_player; }
    // Saving the recording to a file; a save stops when the window goes.
    RecordingSaving* recording_saving() const { return m_recording_saving; }

    // Esc: stops the running save, or else closes the window.
    void cancel_save_or_close();

    // While a song loads: the fields show empty and dimmed, and the play and
    // save buttons are off (a running save goes on), so that nothing of the
    // song before can be taken for it.
    void show_loading();
    // The song's answer has come: fields and buttons take input again.
    void show_loaded();

private:
    void name_controls_for_assistive_technology();
    void set_loading(bool loading);
    void offer_comment_menu(int row, QPoint at);

    QLabel* m_name_label = nullptr;
    QLabel* m_introduction_label = nullptr;
    QLabel* m_cover_box = nullptr;
    QTableWidget* m_comment_list = nullptr;
    QPushButton* m_play_button = nullptr;
    QPushButton* m_browser_button = nullptr;
    RecordingPlayer* m_recording_player = nullptr;
    RecordingSaving* m_recording_saving = nullptr;
};

} // namespace velluno
