/*
 * Shows, as plain text and tooltip, the message with the highest write stamp among the three
 * StatusSource slots.
 */
#include "app/main_window/status_line.h"

#include <algorithm>

namespace velluno {

namespace {
constexpr auto kAccessibleName = "状态";
} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAccessibleName(QString::fromUtf8(kAccessibleName));
}

void StatusLine::set_message(StatusSource source, const QString& message) {
    // Each write takes a stamp above all earlier ones, so the newest set message wins.
    m_messages[static_cast<std::size_t>(source)] = Message{message, ++m_writes};
    show_latest();
}

void StatusLine::clear_message(StatusSource source) {
    // A cleared slot has stamp 0 and empty text. With every slot cleared, the line shows empty
    // text.
    m_messages[static_cast<std::size_t>(source)] = Message{};
    show_latest();
}

void StatusLine::show_latest() {
    const auto latest =
        std::max_element(m_messages.begin(), m_messages.end(),
                         [](const Message& a, const Message& b) { return a.written < b.written; });
    setText(latest->text);
    setToolTip(latest->text);
}

} // namespace velluno
