#pragma once

#include <QLabel>

#include <array>
#include <cstddef>

namespace velluno {

// The flows whose state the status line tells.
enum class StatusSource : std::size_t { song_list, song, play_count };

// The line at the bottom of the main window: what runs now and, when it
// fails, what failed and why. Each flow keeps its own message; the line shows
// the message written last among those that are set, so that a flow that
// ends well takes back only its own message.
class StatusLine final : public QLabel {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void set_message(StatusSource source, const QString& message);
    void clear_message(StatusSource source);

private:
    struct Message {
        QString text;
        quint64 written = 0;
    };

    void show_latest();

    std::array<Message, 3> m_messages;
    quint64 m_writes = 0;
};

} // namespace velluno
