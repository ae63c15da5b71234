#include "app/widgets/window_controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolTip>

namespace velluno {

namespace {

// The frame the windows were drawn with: a 2-pixel border left, right and
// below, and a 26-pixel caption bar.
constexpr int kBorderPixels = 2;
constexpr int kCaptionPixels = 26;
constexpr QPoint kOuterPlace{50, 50};
constexpr int kFontPixels = 12;
// Rows a little taller than their text, as in a report list view.
constexpr int kRowPadding = 6;

constexpr QSize client_size(QSize outer_size) {
    return {outer_size.width() - 2 * kBorderPixels,
            outer_size.height() - kCaptionPixels - kBorderPixels};
}

// Marks a window whose accessible face leaves out the controls outside it.
constexpr auto kHidesOutsideControls = "velluno_hides_outside_controls";

// A window as assistive technology sees it: its child controls that lie at
// least partly inside its client area.
class ShownControlsAccessible final : public QAccessibleWidget {
public:
    explicit ShownControlsAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(shown_controls().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = shown_controls();
        return index >= 0 && index < controls.size()
                   ? QAccessible::queryAccessibleInterface(controls[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(shown_controls().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> shown_controls() const {
        QList<QWidget*> controls;
        const QRect client_area = widget()->rect();
        for (QWidget* control : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow() && client_area.intersects(control->geometry())) {
                controls.append(control);
            }
        }
        return controls;
    }
};

QAccessibleInterface* shown_controls_accessible(const QString& /*class_name*/, QObject* object) {
    auto* window = qobject_cast<QWidget*>(object);
    if (window == nullptr || !window->property(kHidesOutsideControls).toBool()) {
        return nullptr;
    }
    return new ShownControlsAccessible(window);
}

// Shows the whole text of a cell that is too narrow for it as its tooltip.
class ElidedCellTips final : public QObject {
public:
    explicit ElidedCellTips(QAbstractItemView& view)
        : QObject(&view), m_view(view), m_viewport(view.viewport()) {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events come also while the list is taken down: only a tooltip
        // request, which comes to a whole list, may look at it.
        if (watched != m_viewport || event->type() != QEvent::ToolTip) {
            return false;
        }
        const auto& request = *static_cast<QHelpEvent*>(event);
        const QModelIndex cell = m_view.indexAt(request.pos());
        const bool cut_short = cell.isValid() && m_view.sizeHintForIndex(cell).width() >
                                                     m_view.visualRect(cell).width();
        show_whole_text_tip(request, m_viewport, cut_short ? cell.data().toString() : QString());
        return true;
    }

private:
    QAbstractItemView& m_view;
    QWidget* m_viewport;
};

} // namespace

void size_window(QWidget* window, QSize outer_size) {
    QFont font = window->font();
    font.setPixelSize(kFontPixels);
    window->setFont(font);
    window->setFixedSize(client_size(outer_size));
    window->move(kOuterPlace);
}

void name_for_assistive_technology(QWidget* control, const char* name, const char* description) {
    control->setAccessibleName(QString::fromUtf8(name));
    if (description != nullptr) {
        control->setAccessibleDescription(QString::fromUtf8(description));
    }
}

void close_on_key(QWidget* window, const QKeySequence& key) {
    new QShortcut(key, window, window, &QWidget::close);
}

void act_on_key(QWidget* window, const QKeySequence& key, const std::function<void()>& act) {
    new QShortcut(key, window, act);
}

void hide_outside_controls_from_assistive_technology(QWidget* window) {
    // The factory serves every window so marked, for the program's lifetime.
    static const bool installed = [] {
        QAccessible::installFactory(&shown_controls_accessible);
        return true;
    }();
    window->setProperty(kHidesOutsideControls, installed);
}

void show_whole_text_tip(const QHelpEvent& request, QWidget* widget, const QString& whole_text) {
    if (whole_text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(request.globalPos(),
                       Qt::convertFromPlainText(whole_text, Qt::WhiteSpaceNormal), widget);
}

QLabel* add_label(QWidget* window, const char* name, QRect place, const char* text) {
    auto* label = add_control<QLabel>(window, name, place);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(text));
    return label;
}

QPushButton* add_button(QWidget* window, const char* name, QRect place, const char* caption) {
    auto* button = add_control<QPushButton>(window, name, place);
    button->setText(QString::fromUtf8(caption));
    return button;
}

namespace {

// What every report list shares, once its columns and headers are in.
void set_up_report_look(QTableView& list, const ReportListLook& look) {
    for (int column = 0; column < static_cast<int>(look.columns.size()); ++column) {
        list.setColumnWidth(column, look.columns[static_cast<std::size_t>(column)].width);
    }
    list.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list.horizontalHeader()->setStretchLastSection(false);
    list.verticalHeader()->hide();
    list.verticalHeader()->setDefaultSectionSize(list.fontMetrics().height() + kRowPadding);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(look.selection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setShowGrid(look.grid);
    list.setWordWrap(false);
    // Tab leaves the list; the arrow keys move inside it.
    list.setTabKeyNavigation(false);
    new ElidedCellTips(list);
}

} // namespace

void set_up_report_list(QTableWidget& list, const ReportListLook& look) {
    list.setColumnCount(static_cast<int>(look.columns.size()));
    for (int column = 0; column < list.columnCount(); ++column) {
        const ListColumn& shape = look.columns[static_cast<std::size_t>(column)];
        list.setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromUtf8(shape.header)));
    }
    set_up_report_look(list, look);
}

void set_up_report_list(QTableView& list, const ReportListLook& look) {
    for (int column = 0; column < static_cast<int>(look.columns.size()); ++column) {
        const ListColumn& shape = look.columns[static_cast<std::size_t>(column)];
        list.model()->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(shape.header));
    }
    set_up_report_look(list, look);
}

} // namespace velluno
