#pragma once

#include <QLabel>

namespace velluno {

// The profile card 标签2: its text keeps the card's CR LF pairs exactly and is
// drawn one line per line break. Seven values with empty lines between them
// must fit the card's fixed height whatever the font's line spacing, so the
// lines are drawn closer together when they would not fit; a line too long
// for the card is cut short with an ellipsis, and the card's tooltip then
// shows every line whole. Assistive technology reads the card's lines as its
// description.
class ProfileCardLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ProfileCardLabel(QWidget* parent = nullptr);

    // The card's lines that hold text, without their line breaks, one per line.
    QString card_lines() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool cuts_a_line_short() const;
};

} // namespace velluno
