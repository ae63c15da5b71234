#include "app/widgets/wrapped_label.h"

#include "app/widgets/window_controls.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace velluno {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

WrappedLabel::Lines WrappedLabel::shown_lines() const {
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int room = std::max(1, height() / metrics.lineSpacing());
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Lines shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        if (shown.lines.size() + 1 == room) {
            // The last line that fits takes the rest of the text.
            const QString rest = whole.mid(line.textStart());
            const QString fitted = metrics.elidedText(rest, Qt::ElideRight, width());
            shown.cut_short = fitted != rest;
            shown.lines.append(fitted);
            break;
        }
        shown.lines.append(whole.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return shown;
}

bool WrappedLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QLabel::event(event);
    }
    show_whole_text_tip(*static_cast<QHelpEvent*>(event), this,
                        shown_lines().cut_short ? text() : QString());
    return true;
}

void WrappedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int pitch = fontMetrics().lineSpacing();
    int top = 0;
    for (const QString& line : shown_lines().lines) {
        painter.drawText(QRect(0, top, width(), pitch),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += pitch;
    }
}

} // namespace velluno
