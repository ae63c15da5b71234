#include "tests/app/app_test_support.h"

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "app/main_window/play_count_poll.h"
#include "app/reading/display_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace velluno::test {

namespace {
constexpr int kNoticeCheckMs = 10;
constexpr auto kHomepagePrefix = "http://127.0.0.1/personal?uid=";
// Only a hung exchange takes this long; sanitizers slow every request.
constexpr int kSettleBoundMs = 30000;

} // namespace

// m_running reads m_port, so this relies on m_port being declared after m_service and before
// m_running; a port of 0 or less leaves running() false.
LoopbackService::LoopbackService(std::string_view media_origin)
    : m_port(m_service.start(0, demo::Loopback::ipv4, media_origin)), m_running(m_port > 0) {}

ServiceHosts LoopbackService::hosts() const {
    // Both host fields name the same service, so every request of the program reaches it.
    return ServiceHosts{m_service.host(), m_service.host()};
}

bool LoopbackService::stop() {
    m_service.stop();
    // Only the first stop after a successful start keeps the port. Later calls only report whether
    // the kept port is still bound, and a service that never started reports false.
    if (m_running) {
        m_running = false;
        m_stopped_port.emplace(m_port);
    }
    return m_stopped_port && m_stopped_port->bound();
}

NoticeAnswerer::NoticeAnswerer(std::function<bool()> ready) : m_ready(std::move(ready)) {
    connect(&m_timer, &QTimer::timeout, this, &NoticeAnswerer::answer_when_ready);
    // Polls every 10 ms for as long as the answerer lives; the timer is a member, so destroying
    // the answerer ends the polling.
    m_timer.start(kNoticeCheckMs);
}

void NoticeAnswerer::answer_when_ready() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Anything other than an active QMessageBox, or ready() being false, leaves the box for a
    // later tick.
    if (box == nullptr || !m_ready()) {
        return;
    }
    // Everything is read before the click, because the click closes the box.
    m_answered = true;
    m_caption = box->windowTitle();
    m_text = box->text();
    m_icon = box->icon();
    m_button_count = box->buttons().size();
    m_modality = box->windowModality();
    m_has_parent = box->parentWidget() != nullptr;
    m_frame = box->frameGeometry();
    m_ok_text = box->button(QMessageBox::Ok)->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

void set_poll_period(QWidget& main_window, std::chrono::milliseconds period) {
    auto* poll = main_window.findChild<PlayCountPoll*>();
    // A failure here ends only this helper; the calling test is marked failed and must check
    // QTest::currentTestFailed() if it goes on.
    QVERIFY2(poll != nullptr, "the window has no play-count poll");
    poll->set_period(period);
}

const demo::SampleSinger* singer_with_songs(std::size_t count) {
    // Returns the first match in sample_singers order; for example, count 3 picks the first singer
    // with exactly three songs.
    for (const demo::SampleSinger& singer : demo::sample_singers()) {
        if (singer.songs.size() == count) {
            return &singer;
        }
    }
    return nullptr;
}

QString homepage_address(const std::string& uid) {
    return QString::fromUtf8(kHomepagePrefix) + QString::fromStdString(uid);
}

void add_control_columns() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
}

void control_row(const char* name, const char* kind, QRect place, const char* text) {
    // The row name is also the control's object name, because compare_control looks the control up
    // through QTest::currentDataTag().
    QTest::newRow(name) << QByteArray(kind) << place << QString::fromUtf8(text);
}

void compare_control(const QWidget& window) {
    QFETCH(QByteArray, kind);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    const auto* control = find_control<QWidget>(window, QTest::currentDataTag());
    QVERIFY2(control != nullptr, "no control of this name");
    // inherits accepts subclasses of kind, while the parent check rejects a control nested inside
    // another widget.
    QVERIFY(control->inherits(kind.constData()));
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(control->geometry(), place);
    // A control without a text property reads as an invalid QVariant, which compares as an empty
    // string.
    QCOMPARE(control->property("text").toString(), text);
}

bool wait_until_settled(const QWidget& widget) {
    // Widgets outside a MainWindow, such as those in an info window, make this false at once
    // instead of waiting.
    const auto* main_window = qobject_cast<const MainWindow*>(widget.window());
    return main_window != nullptr &&
           QTest::qWaitFor([main_window] { return !main_window->is_waiting(); }, kSettleBoundMs);
}

void start_query(QWidget& main_window, const QString& address) {
    auto* address_box = find_control<QLineEdit>(main_window, "编辑框1");
    // Clearing first makes the typed address replace the old text rather than append to it.
    address_box->clear();
    QTest::keyClicks(address_box, address);
    QTest::mouseClick(find_control<QPushButton>(main_window, "按钮1"), Qt::LeftButton);
}

void query_homepage(QWidget& main_window, const QString& address) {
    start_query(main_window, address);
    QVERIFY2(wait_until_settled(main_window), "the query did not settle");
}

QPoint row_point(QAbstractItemView& list, int row) {
    const QModelIndex cell = list.model()->index(row, 1);
    // Scrolling first keeps visualRect within the viewport, so the click lands on the row.
    list.scrollTo(cell);
    return list.visualRect(cell).center();
}

QPoint below_rows_point(QAbstractItemView& list) {
    const int rows = list.model()->rowCount();
    // A point 10 px below the last row at x=10; an empty list gives (10, 10).
    const int bottom = rows == 0 ? 0 : list.visualRect(list.model()->index(rows - 1, 0)).bottom();
    return {10, bottom + 10};
}

void click_without_waiting(QAbstractItemView& list, QPoint point) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
}

void double_click_without_waiting(QAbstractItemView& list, QPoint point) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, point);
}

void click_at(QAbstractItemView& list, QPoint point) {
    click_without_waiting(list, point);
    QVERIFY2(wait_until_settled(list), "the click's exchanges did not settle");
}

void double_click_at(QAbstractItemView& list, QPoint point) {
    double_click_without_waiting(list, point);
    QVERIFY2(wait_until_settled(list), "the double-click's exchanges did not settle");
}

InfoWindow* open_info_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<InfoWindow*>(window)) {
            return info;
        }
    }
    return nullptr;
}

Rows shown_rows(const QAbstractItemView& list) {
    Rows rows;
    for (int row = 0; row < row_count(list); ++row) {
        QStringList cells;
        for (int column = 0; column < list.model()->columnCount(); ++column) {
            cells.append(shown_cell(list, row, column));
        }
        rows.append(cells);
    }
    return rows;
}

QString shown_cell(const QAbstractItemView& list, int row, int column) {
    return list.model()->index(row, column).data().toString();
}

int row_count(const QAbstractItemView& list) {
    return list.model()->rowCount();
}

QByteArray hex(const Text& text) {
    // For example, the bytes "AB" give "41 42".
    return QByteArray::fromStdString(text).toHex(' ');
}

Text shown_text(const QString& text) {
    return text_from_display(text);
}

std::string json_unescaped(const std::string& json_text) {
    // Wrapping the text in quotes makes the parser read it as one JSON string literal; an
    // unescaped quote or a bad escape makes parse throw.
    return nlohmann::json::parse("\"" + json_text + "\"").get<std::string>();
}

} // namespace velluno::test
