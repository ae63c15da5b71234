/*
 * Draws a plain-text label line by line, narrowing the line pitch to fit and eliding long lines,
 * and gives its non-empty lines to the tooltip and to assistive technology. drawn_lines is the one
 * splitting rule used by painting, by the cut check and by card_lines, so all three agree on what
 * a line is. The accessibility factory is installed once and serves every card.
 */
#include "app/main_window/profile_card_label.h"

#include "app/widgets/window_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>

namespace velluno {

namespace {

// The card's text split at its line feeds, each line without its carriage return.
QStringList drawn_lines(const QString& text) {
    // Removing each carriage return after splitting at line feeds turns a CR LF pair into one
    // break; split yields at least one line, even for empty text.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        line.remove(u'\r');
    }
    return lines;
}

// The card as assistive technology reads it: named by its accessible name,
// described by its lines.
class ProfileCardAccessible final : public QAccessibleWidget {
public:
    explicit ProfileCardAccessible(ProfileCardLabel* card)
        : QAccessibleWidget(card, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description) {
            return static_cast<const ProfileCardLabel*>(widget())->card_lines();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* profile_card_accessible(const QString& /*class_name*/, QObject* object) {
    auto* card = qobject_cast<ProfileCardLabel*>(object);
    // Any other object gets no interface from this factory, which leaves it to Qt's other
    // factories.
    return card == nullptr ? nullptr : new ProfileCardAccessible(card);
}

} // namespace

ProfileCardLabel::ProfileCardLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The factory serves every card, for the program's lifetime.
    static const bool accessible_installed = [] {
        QAccessible::installFactory(&profile_card_accessible);
        return true;
    }();
    Q_UNUSED(accessible_installed);
}

QString ProfileCardLabel::card_lines() const {
    QStringList lines = drawn_lines(text());
    // Drops the blank lines, so "a\r\n\r\nb" reads as "a\nb".
    lines.removeAll(QString());
    return lines.join(u'\n');
}

bool ProfileCardLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QLabel::event(event);
    }
    show_whole_text_tip(*static_cast<QHelpEvent*>(event), this,
                        cuts_a_line_short() ? card_lines() : QString());
    // Returning true keeps QLabel from handling the tooltip itself.
    return true;
}

bool ProfileCardLabel::cuts_a_line_short() const {
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = drawn_lines(text());
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        // Uses the same width that elidedText uses, so the tooltip lists the lines exactly when an
        // ellipsis shows.
        return metrics.horizontalAdvance(line) > width();
    });
}

void ProfileCardLabel::paintEvent(QPaintEvent* /*event*/) {
    const QStringList lines = drawn_lines(text());
    const QFontMetrics metrics = fontMetrics();
    const int pitch =
        std::max(1, std::min(metrics.height(), height() / static_cast<int>(lines.size())));
    QPainter painter(this);
    int top = 0;
    for (const QString& line : lines) {
        const QRect band(0, top, width(), pitch);
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(line, Qt::ElideRight, width()));
        top += pitch;
    }
}

} // namespace velluno
