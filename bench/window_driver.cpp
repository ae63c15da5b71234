/*
 * Finds the main window's controls by object name and drives them: query fills the address box and
 * clicks the query button, open_song selects and clicks a song row, and poll_tick fires the poll
 * timer once. Every action ends in settle, which blocks in the event loop while the window reports
 * it is waiting, then handles pending events once more so results are painted. Row counts come
 * from the song list and from the first top-level info window.
 */
#include "bench/window_driver.h"

#include "app/info_window/info_window.h"
#include "app/main_window/song_list_view.h"
#include "app/texts/control_names.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace velluno::bench {

namespace {

// findChild searches the whole widget tree and returns null when no child has that name.
template <typename Control> Control* control(const QWidget& window, const char* name) {
    return window.findChild<Control*>(QString::fromUtf8(name));
}

// Null when no info window is open, which comment_rows turns into zero rows.
const QTableWidget* info_comment_list() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<InfoWindow*>(window)) {
            return info->comment_list();
        }
    }
    return nullptr;
}

} // namespace

void settle(const MainWindow& window) {
    while (window.is_waiting()) {
        // WaitForMoreEvents sleeps until an event arrives instead of spinning; the extra pass
        // afterwards handles what the last exchange queued, such as paints.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

WindowDriver::WindowDriver(MainWindow& window) : m_window(window) {}

void WindowDriver::query(const QString& address) {
    control<QLineEdit>(m_window, main_window_controls::kAddressBox)->setText(address);
    control<QPushButton>(m_window, main_window_controls::kQueryButton)->click();
    wait_until_settled();
}

void WindowDriver::open_song(int row) {
    // The notice is modal: it would wait for a user.
    QTimer closer;
    // The zero-interval timer repeats until stopped and fires whenever events are handled,
    // including inside a modal widget's own event loop, so any modal opened by the click is closed
    // and the click can return.
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->close();
        }
    });
    closer.start(0);
    auto* list = control<SongListView>(m_window, main_window_controls::kSongList);
    list->selectRow(row);
    emit list->left_clicked();
    closer.stop();
    wait_until_settled();
}

void WindowDriver::poll_tick() {
    auto* timer = control<QTimer>(m_window, main_window_controls::kPollTimer);
    bool ticked = false;
    const QMetaObject::Connection watch =
        QObject::connect(timer, &QTimer::timeout, timer, [&ticked] { ticked = true; });
    // Single-shot with interval 0 makes the poll timer fire once at the next event pass; it stays
    // single-shot afterwards. The watch only records that timeout fired and is disconnected before
    // `ticked` goes out of scope.
    timer->setSingleShot(true);
    timer->start(0);
    while (!ticked) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(watch);
    wait_until_settled();
}

int WindowDriver::song_rows() const {
    return control<SongListView>(m_window, main_window_controls::kSongList)->row_count();
}

int WindowDriver::comment_rows() const {
    const QTableWidget* list = info_comment_list();
    return list == nullptr ? 0 : list->rowCount();
}

void WindowDriver::wait_until_settled() {
    settle(m_window);
}

} // namespace velluno::bench
