#pragma once

#include <QLabel>

namespace velluno {

// A label whose text wraps within its box from the top, between any two
// characters where no word boundary will do, and is never cut through a line:
// when the text needs more lines than the box holds, the last line that fits
// ends with an ellipsis and the whole text shows as the label's tooltip.
class WrappedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    // The lines drawn, and whether the text had to be cut short to fit.
    struct Lines {
        QStringList lines;
        bool cut_short = false;
    };
    Lines shown_lines() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velluno
