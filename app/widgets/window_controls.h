#pragma once

#include <QAbstractItemView>
#include <QKeyCombination>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>

class QHelpEvent;
class QKeySequence;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace velluno {

// Sets the 12-pixel font the windows' places were laid out for, and sizes and
// places `window` as it was drawn: `outer_size` includes the frame.
void size_window(QWidget* window, QSize outer_size);

// The key that closes the active window.
inline constexpr QKeyCombination kCloseWindowKey = Qt::CTRL | Qt::Key_W;

// What assistive technology reads for `control`: `name`, and `description`
// (UTF-8) where the name alone is not enough.
void name_for_assistive_technology(QWidget* control, const char* name,
                                   const char* description = nullptr);

// Closes `window` when `key` is pressed while it is the active window.
void close_on_key(QWidget* window, const QKeySequence& key);

// Runs `act` when `key` is pressed while `window` is the active window.
void act_on_key(QWidget* window, const QKeySequence& key, const std::function<void()>& act);

// Controls placed wholly outside the window's client area, which no user can
// see, stay out of what assistive technology is shown of the window; they
// keep their object names and contents.
void hide_outside_controls_from_assistive_technology(QWidget* window);

// Answers a tooltip request over `widget` with its whole text, wrapped to a
// readable width; `whole_text` empty: no tooltip.
void show_whole_text_tip(const QHelpEvent& request, QWidget* widget, const QString& whole_text);

// A control of `window` at `place` in its client area, found by `name`.
template <typename Control> Control* add_control(QWidget* window, const char* name, QRect place) {
    auto* control = new Control(window);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(place);
    return control;
}

// Labels show plain text: much of what they show is the service's, never markup.
QLabel* add_label(QWidget* window, const char* name, QRect place, const char* text);
QPushButton* add_button(QWidget* window, const char* name, QRect place, const char* caption);

struct ListColumn {
    const char* header;
    int width;
};

// How a report list looks beyond what all of them share: left-aligned headers
// over fixed columns, no row numbers, one selection at a time, no editing, one
// Tab stop for the whole list, and a cell cut short shows its whole text as
// its tooltip.
struct ReportListLook {
    std::span<const ListColumn> columns;
    QAbstractItemView::SelectionBehavior selection;
    bool grid;
};

// A list whose items hold their texts gets its columns and headers here.
void set_up_report_list(QTableWidget& list, const ReportListLook& look);
// A list over a model of its own: the model has its columns and takes the headers.
void set_up_report_list(QTableView& list, const ReportListLook& look);

} // namespace velluno
