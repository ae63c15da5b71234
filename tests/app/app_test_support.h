#pragma once

// Shared by the widget tests: the stand-in service on loopback, and driving the
// windows as a user would, finding controls by their object names.

#include "net/service_hosts.h"
#include "tests/support/refusing_port.h"
#include "text/text_types.h"
#include "tools/demo-service/demo_service.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QAbstractItemView;

namespace velluno {
class InfoWindow;
} // namespace velluno

namespace velluno::test {

using test_support::RefusingPort;

// The stand-in service on a free loopback port; both hosts of the program point at it.
// Its answers name its pictures and recordings under `media_origin`
// ("https://host:port") when given, under itself otherwise.
class LoopbackService final {
public:
    explicit LoopbackService(std::string_view media_origin = {});
    bool running() const { return m_running; }
    ServiceHosts hosts() const;
    // Stops the service and keeps its port refusing, so that requests to a
    // stopped service never reach another program that took the port; false
    // when the port could not be kept.
    bool stop();

private:
    demo::DemoService m_service;
    int m_port;
    bool m_running;
    std::optional<RefusingPort> m_stopped_port;
};

// Answers every notice (the message box the info window shows when it
// opens) that comes while it lives, through its OK button as a user would,
// once `ready` says so; a click in the song list then never waits for a user.
// Notes what the last notice answered was like.
class NoticeAnswerer final : public QObject {
public:
    explicit NoticeAnswerer(std::function<bool()> ready = [] { return true; });

    bool answered() const { return m_answered; }
    QString caption() const { return m_caption; }
    QString text() const { return m_text; }
    QMessageBox::Icon icon() const { return m_icon; }
    qsizetype button_count() const { return m_button_count; }
    Qt::WindowModality modality() const { return m_modality; }
    bool has_parent() const { return m_has_parent; }
    // Where it stood on the screen, frame included, and its OK button's text.
    QRect frame() const { return m_frame; }
    QString ok_text() const { return m_ok_text; }

private:
    void answer_when_ready();

    std::function<bool()> m_ready;
    QTimer m_timer;
    bool m_answered = false;
    QString m_caption;
    QString m_text;
    QMessageBox::Icon m_icon = QMessageBox::Information;
    qsizetype m_button_count = 0;
    Qt::WindowModality m_modality = Qt::NonModal;
    bool m_has_parent = true;
    QRect m_frame;
    QString m_ok_text;
};

// A play-count poll period that shows many ticks in a moment.
inline constexpr std::chrono::milliseconds kShortPollPeriod{50};

// Makes the play-count poll of `main_window` tick every `period` from its
// next start.
void set_poll_period(QWidget& main_window, std::chrono::milliseconds period);

// The first sample singer with exactly `count` songs; nullptr when there is none.
const demo::SampleSinger* singer_with_songs(std::size_t count);

// A homepage address as a user would paste it, for `uid`.
QString homepage_address(const std::string& uid);

// A control of `window` by its object name; nullptr when it is missing.
template <typename Control> Control* find_control(const QWidget& window, const char* name) {
    return window.findChild<Control*>(QString::fromUtf8(name));
}

// A table of a window's controls for a Qt `_data` function: each row is
// tagged with a control's object name and gives its class, its place in the
// client area and its text.
void add_control_columns();
void control_row(const char* name, const char* kind, QRect place, const char* text);
// Checks the control of `window` that the current row names against the row.
void compare_control(const QWidget& window);

// Waits until no exchange of the main window that `widget` belongs to still
// runs, so that whatever they bring is on the screen; false when they do not
// settle within a bound far beyond any healthy exchange.
bool wait_until_settled(const QWidget& widget);

// Types the address into the main window's 编辑框1 (replacing its text),
// clicks 按钮1 and waits until the query has settled.
void query_homepage(QWidget& main_window, const QString& address);
// The same without waiting: the query is still running when it returns.
void start_query(QWidget& main_window, const QString& address);

// Mouse actions in a list's item area. Rows are scrolled into view first; a
// double-click is press, release, double-click, release, as a mouse sends it.
// The plain forms wait until what the action started has settled.
QPoint row_point(QAbstractItemView& list, int row);
QPoint below_rows_point(QAbstractItemView& list);
void click_at(QAbstractItemView& list, QPoint point);
void double_click_at(QAbstractItemView& list, QPoint point);
void click_without_waiting(QAbstractItemView& list, QPoint point);
void double_click_without_waiting(QAbstractItemView& list, QPoint point);

// What a list shows, read through its model: the texts of its cells, row by
// row, an empty cell as empty text; one cell's text; the number of rows.
using Rows = QList<QStringList>;
Rows shown_rows(const QAbstractItemView& list);
QString shown_cell(const QAbstractItemView& list, int row, int column);
int row_count(const QAbstractItemView& list);

// The info window on the screen, or nullptr while none is.
InfoWindow* open_info_window();

// Local text as hex bytes, so that a failed comparison shows where it differs.
QByteArray hex(const Text& text);

// What a control shows, as local text, for byte-exact comparisons.
Text shown_text(const QString& text);

// A JSON string's content as the program reads it (escapes resolved).
std::string json_unescaped(const std::string& json_text);

} // namespace velluno::test
