// What the user sees and touches: which clicks and keys open a song or load
// the next page, the keyboard's way through both windows, what assistive
// technology reads, and texts shown whole and decoded.

#include "app/info_window/comment_list.h"
#include "app/info_window/info_window.h"
#include "app/info_window/song_details.h"
#include "app/main_window/main_window.h"
#include "app/main_window/profile_card_label.h"
#include "app/reading/display_text.h"
#include "app/widgets/wrapped_label.h"
#include "tests/app/app_test_support.h"
#include "tests/app/shown_texts.h"
#include "tests/net/raw_http_server.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include <memory>
#include <string>

using namespace velluno;
using namespace velluno::test;
using net_testing::ok_answer;
using net_testing::RawHttpServer;

namespace {

constexpr auto kDetailPath = "/fcgi-bin/kg_ugc_getdetail";
constexpr auto kHomepagePath = "/fcgi-bin/kg_ugc_get_homepage";
constexpr int kSongsOnNextPage = 3;

enum class Action { click, double_click, enter, space };
enum class Link { empty, open_song, target };

// A row of the list: -1 the space below the rows, -2 the last row.
constexpr int kBelowRows = -1;
constexpr int kLastRow = -2;
// No query before the action.
constexpr int kNoQuery = -1;

std::string song_title(int page, int index) {
    return "歌" + std::to_string(page) + "-" + std::to_string(index);
}

std::string shareid(int page, int index) {
    return "s" + std::to_string(page) + "x" + std::to_string(index);
}

// A homepage answer with `songs` songs; `first_title` replaces the first title.
std::string homepage_answer(int page, int songs, const std::string& first_title = {}) {
    std::string list;
    for (int index = 0; index < songs; ++index) {
        const std::string title =
            index == 0 && !first_title.empty() ? first_title : song_title(page, index);
        list += std::string(list.empty() ? "" : ",") + R"({"title":")" + title +
                R"(","shareid":")" + shareid(page, index) + R"("})";
    }
    return ok_answer("", R"(callback_0({"data":{"kge_uid":"u1","nickname":"N","sCityId":"1",)"
                         R"("ugclist":[)" +
                             list + "]}})");
}

// A song-detail answer naming the song; without cover, so nothing else is fetched.
std::string detail_answer(const std::string& name) {
    return ok_answer("", "jsopgetsonginfo({\n\"code\":0,\n\"song_name\":\"" + name +
                             "\",\n\"content\":\"intro\",\n\"cover\":\"\",\n\"playurl\":\"\","
                             "\n\"play_num\":1,\n\"comments\":[]\n})");
}

QString accessible_text(QWidget* control, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face == nullptr ? QStringLiteral("<none>") : face->text(kind);
}

// Asks `widget` for its tooltip at `point` and gives the plain text shown,
// empty when none shows.
QString tooltip_at(QWidget* widget, QPoint point) {
    // A tip from before fades out rather than going at once.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
        return QStringLiteral("<the tip from before stayed>");
    }
    QHelpEvent request(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &request);
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText()
                                 : QString();
}

QStringList names(std::initializer_list<const char*> utf8) {
    QStringList list;
    for (const char* name : utf8) {
        list.append(QString::fromUtf8(name));
    }
    return list;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

bool activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Link)

class UserActionsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlyRowsWithALinkOpenASong_data();
    void onlyRowsWithALinkOpenASong();
    void tabVisitsTheControlsInOrder();
    void keysCloseTheWindowsAndQuit();
    void controlsHaveAccessibleNames_data();
    void controlsHaveAccessibleNames();
    void profileCardReadsAsLines();
    void linkBoxIsHiddenFromAssistiveTechnology();
    void cutShortCellsShowTheirWholeText();
    void songNameWrapsAndEndsWithEllipsis();
    void profileCardTooltipShowsLongLinesWhole();
    void songFieldsShowDecoded_data();
    void songFieldsShowDecoded();

private:
    QTableView& song_list() const;
    QString link_of(int page, int index) const;
    void query(int songs, const std::string& first_title);
    int requests_to(const char* path) const;
    void act(Action action, int row);

    std::unique_ptr<NoticeAnswerer> m_notice_answerer;
    std::unique_ptr<RawHttpServer> m_server;
    std::unique_ptr<MainWindow> m_window;
};

void UserActionsTest::initTestCase() {
    m_notice_answerer = std::make_unique<NoticeAnswerer>();
}

void UserActionsTest::init() {
    m_server = std::make_unique<RawHttpServer>();
    QVERIFY(m_server->port() > 0);
    m_window = std::make_unique<MainWindow>(ServiceHosts{m_server->host(), m_server->host()});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void UserActionsTest::cleanup() {
    m_window.reset();
    m_server.reset();
}

QTableView& UserActionsTest::song_list() const {
    return *find_control<QTableView>(*m_window, "超级列表框1");
}

QString UserActionsTest::link_of(int page, int index) const {
    return QString::fromStdString("http://" + m_server->host() +
                                  "/play.html?s=" + shareid(page, index));
}

void UserActionsTest::query(int songs, const std::string& first_title) {
    m_server->answer(homepage_answer(1, songs, first_title));
    query_homepage(*m_window, homepage_address("u1"));
}

int UserActionsTest::requests_to(const char* path) const {
    int count = 0;
    for (const std::string& request : m_server->requests()) {
        count += request.find(path) != std::string::npos ? 1 : 0;
    }
    return count;
}

void UserActionsTest::act(Action action, int row) {
    QTableView& list = song_list();
    const int shown_row = row == kLastRow ? row_count(list) - 1 : row;
    const QPoint point =
        shown_row == kBelowRows ? below_rows_point(list) : row_point(list, shown_row);
    switch (action) {
    case Action::click:
        click_at(list, point);
        break;
    case Action::double_click:
        double_click_at(list, point);
        break;
    case Action::enter:
    case Action::space:
        list.setFocus();
        list.setCurrentIndex(list.model()->index(shown_row, 1));
        QTest::keyClick(&list, action == Action::enter ? Qt::Key_Return : Qt::Key_Space);
        QVERIFY(wait_until_settled(list));
        break;
    }
}

// Each row sets up a session, acts once on a row of the song list and checks
// what follows. The next page, when one is asked for, holds three songs.
void UserActionsTest::onlyRowsWithALinkOpenASong_data() {
    QTest::addColumn<int>("songs");         // on the first page; kNoQuery: none asked for
    QTest::addColumn<bool>("paged_to_end"); // an empty page was loaded before
    QTest::addColumn<bool>("song_open");    // the first song was opened before
    QTest::addColumn<QString>("first_title");
    QTest::addColumn<int>("row");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("info_window");    // open after the action
    QTest::addColumn<QString>("shown_song");  // its song name, when open
    QTest::addColumn<int>("detail_requests"); // sent by the action
    QTest::addColumn<int>("page_requests");   // sent by the action
    QTest::addColumn<Link>("link_box");
    QTest::addColumn<bool>("poll_enabled");
    QTest::addColumn<int>("rows_after");

    const QString none;
    const QString first = QString::fromStdString(song_title(1, 0));
    const QString third = QString::fromStdString(song_title(1, 2));
    const QString load_more = QString::fromUtf8(kLoadMore);
    const int paged_rows = 8 + kSongsOnNextPage + 1;

    // Fresh sessions.
    QTest::newRow("fresh: click on an empty list")
        << kNoQuery << false << false << none << kBelowRows << Action::click << false << none << 0
        << 0 << Link::empty << false << 0;
    QTest::newRow("fresh: click on a song") << 8 << false << false << none << 2 << Action::click
                                            << true << third << 1 << 0 << Link::target << true << 9;
    QTest::newRow("fresh: click on 加载更多")
        << 8 << false << false << none << kLastRow << Action::click << false << none << 0 << 0
        << Link::empty << false << 9;
    QTest::newRow("fresh: double-click on 加载更多 pages at once")
        << 8 << false << false << none << kLastRow << Action::double_click << false << none << 0
        << 1 << Link::empty << false << paged_rows;
    QTest::newRow("fresh: click on 没有数据了")
        << 3 << false << false << none << kLastRow << Action::click << false << none << 0 << 0
        << Link::empty << false << 4;
    QTest::newRow("fresh: click on 没有更多数据")
        << 8 << true << false << none << kLastRow << Action::click << false << none << 0 << 0
        << Link::empty << false << 9;
    QTest::newRow("fresh: double-click on 没有更多数据")
        << 8 << true << false << none << kLastRow << Action::double_click << false << none << 0 << 0
        << Link::empty << false << 9;
    QTest::newRow("fresh: click below the rows")
        << 3 << false << false << none << kBelowRows << Action::click << false << none << 0 << 0
        << Link::empty << false << 4;
    QTest::newRow("fresh: Enter on a song") << 8 << false << false << none << 2 << Action::enter
                                            << true << third << 1 << 0 << Link::target << true << 9;
    QTest::newRow("fresh: Space on 加载更多 pages")
        << 8 << false << false << none << kLastRow << Action::space << false << none << 0 << 1
        << Link::empty << false << paged_rows;
    QTest::newRow("fresh: Enter on 没有数据了")
        << 3 << false << false << none << kLastRow << Action::enter << false << none << 0 << 0
        << Link::empty << false << 4;
    QTest::newRow("fresh: click on a song titled 加载更多")
        << 8 << false << false << load_more << 0 << Action::click << true << load_more << 1 << 0
        << Link::target << true << 9;

    // A song is open: what opens nothing leaves it shown.
    QTest::newRow("open: double-click on 加载更多 keeps the song")
        << 8 << false << true << none << kLastRow << Action::double_click << true << first << 0 << 1
        << Link::open_song << true << paged_rows;
    QTest::newRow("open: click on 没有数据了 keeps the song")
        << 3 << false << true << none << kLastRow << Action::click << true << first << 0 << 0
        << Link::open_song << true << 4;
    QTest::newRow("open: click below the rows keeps the song")
        << 3 << false << true << none << kBelowRows << Action::click << true << first << 0 << 0
        << Link::open_song << true << 4;
    QTest::newRow("open: Space on another song")
        << 8 << false << true << none << 2 << Action::space << true << third << 1 << 0
        << Link::target << true << 9;
    QTest::newRow("open: Enter on 加载更多 keeps the song")
        << 8 << false << true << none << kLastRow << Action::enter << true << first << 0 << 1
        << Link::open_song << true << paged_rows;
    QTest::newRow("open: double-click on a song titled 加载更多 opens it and pages")
        << 8 << false << true << load_more << 0 << Action::double_click << true << load_more << 1
        << 1 << Link::target << true << paged_rows;
    QTest::newRow("open: Enter on a song titled 加载更多 opens it only")
        << 8 << false << true << load_more << 0 << Action::enter << true << load_more << 1 << 0
        << Link::target << true << 9;
}

void UserActionsTest::onlyRowsWithALinkOpenASong() {
    QFETCH(int, songs);
    QFETCH(bool, paged_to_end);
    QFETCH(bool, song_open);
    QFETCH(QString, first_title);
    QFETCH(int, row);
    QFETCH(Action, action);
    QFETCH(bool, info_window);
    QFETCH(QString, shown_song);
    QFETCH(int, detail_requests);
    QFETCH(int, page_requests);
    QFETCH(Link, link_box);
    QFETCH(bool, poll_enabled);
    QFETCH(int, rows_after);
    QTableView& list = song_list();
    if (songs != kNoQuery) {
        query(songs, first_title.toStdString());
    }
    if (paged_to_end) {
        m_server->answer(homepage_answer(2, 0));
        double_click_at(list, row_point(list, row_count(list) - 1));
    }
    if (song_open) {
        m_server->answer(
            detail_answer(first_title.isEmpty() ? song_title(1, 0) : first_title.toStdString()));
        click_at(list, row_point(list, 0));
        QVERIFY(open_info_window() != nullptr);
    }
    const auto* link = find_control<QLineEdit>(*m_window, "编辑框2");
    const QString link_before = link->text();
    const int target = row == kLastRow ? row_count(list) - 1 : row;
    const QString target_link = target >= 0 ? link_of(1, target) : QString();
    const int details_before = requests_to(kDetailPath);
    const int pages_before = requests_to(kHomepagePath);
    // Whatever the action asks for next: the song at the row, or the next page.
    if (target >= 0 && !shown_cell(list, target, 2).isEmpty()) {
        m_server->answer_when(kDetailPath,
                              detail_answer(shown_cell(list, target, 1).toStdString()));
    }
    m_server->answer_when(kHomepagePath, homepage_answer(2, kSongsOnNextPage));

    act(action, row);

    QCOMPARE(requests_to(kDetailPath) - details_before, detail_requests);
    QCOMPARE(requests_to(kHomepagePath) - pages_before, page_requests);
    QCOMPARE(open_info_window() != nullptr, info_window);
    if (info_window) {
        QCOMPARE(find_control<QLabel>(*open_info_window(), "标签1")->text(),
                 QStringLiteral("歌名：") + shown_song);
    }
    const QString expected_link = link_box == Link::empty       ? QString()
                                  : link_box == Link::open_song ? link_before
                                                                : target_link;
    QCOMPARE(link->text(), expected_link);
    QCOMPARE(find_control<QPushButton>(*m_window, "按钮2")->isEnabled(), poll_enabled);
    QCOMPARE(row_count(list), rows_after);
}

// The list is one Tab stop, whatever row the keyboard stands on inside it.
void UserActionsTest::tabVisitsTheControlsInOrder() {
    query(8, {});
    find_control<QPushButton>(*m_window, "按钮2")->setEnabled(true);
    find_control<QPushButton>(*m_window, "按钮3")->setEnabled(true);
    QVERIFY(activate(*m_window));
    find_control<QWidget>(*m_window, "编辑框1")->setFocus();
    song_list().setCurrentIndex(song_list().model()->index(3, 1));

    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, names({"编辑框1", "按钮1", "按钮2", "按钮3", "超级列表框1", "编辑框1"}));

    InfoWindow info;
    QVERIFY(activate(info));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("按钮1"));
    QStringList info_visited;
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        info_visited.append(QApplication::focusWidget()->objectName());
    }
    // The playback strip comes after the buttons; with nothing played yet,
    // stop and the position slider are disabled and Tab passes them by.
    QCOMPARE(info_visited, names({"按钮2", "播放暂停", "音量", "超级列表框1", "按钮1"}));
}

void UserActionsTest::keysCloseTheWindowsAndQuit() {
    query(8, {});
    m_server->answer(detail_answer("a"));
    QSignalSpy main_closed(m_window.get(), &MainWindow::closed);

    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        click_at(song_list(), row_point(song_list(), 0));
        const QPointer<InfoWindow> info = open_info_window();
        QVERIFY(info != nullptr);
        QVERIFY(activate(*info));
        QTest::keyClick(info.data(), key.key(), key.keyboardModifiers());
        QTRY_VERIFY2(info.isNull(), qPrintable(QKeySequence(key).toString()));
    }
    QCOMPARE(main_closed.count(), 0);

    // Ctrl+Q from the info window ends the program: the main window closes.
    click_at(song_list(), row_point(song_list(), 0));
    QVERIFY(activate(*open_info_window()));
    QTest::keyClick(open_info_window(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(main_closed.count(), 1);

    MainWindow other(ServiceHosts{m_server->host(), m_server->host()});
    QSignalSpy other_closed(&other, &MainWindow::closed);
    QVERIFY(activate(other));
    QTest::keyClick(&other, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(other_closed.count(), 1);
}

void UserActionsTest::controlsHaveAccessibleNames_data() {
    QTest::addColumn<bool>("info_window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");

    const auto main = [](const char* control, const char* name, bool described) {
        QTest::newRow(control) << false << QString::fromUtf8(name) << described;
    };
    const auto info = [](const char* control, const char* name, bool described) {
        QTest::addRow("info %s", control) << true << QString::fromUtf8(name) << described;
    };
    main("编辑框1", "主页地址", true);
    main("按钮1", "查询", true);
    main("图片框1", "头像", false);
    main("标签2", "个人资料", true);
    main("按钮2", "刷播放量", true);
    main("按钮3", "停止", true);
    main("标签3", "访问量：", true);
    main("超级列表框1", "歌曲列表", true);
    info("标签1", "歌名：", false);
    info("标签2", "介绍：", false);
    info("图片框1", "封面", false);
    info("超级列表框1", "评论列表", true);
    info("按钮1", "下载播放", true);
    info("按钮2", "浏览器播放", true);
}

void UserActionsTest::controlsHaveAccessibleNames() {
    QFETCH(bool, info_window);
    QFETCH(QString, name);
    QFETCH(bool, described);
    InfoWindow info;
    const QString control_name =
        QString::fromUtf8(QTest::currentDataTag()).remove(QStringLiteral("info "));
    QWidget& window = info_window ? static_cast<QWidget&>(info) : *m_window;
    auto* control = window.findChild<QWidget*>(control_name);
    QVERIFY(control != nullptr);

    QCOMPARE(accessible_text(control, QAccessible::Name), name);
    QCOMPARE(!accessible_text(control, QAccessible::Description).isEmpty(), described);
}

void UserActionsTest::profileCardReadsAsLines() {
    auto* card = find_control<QLabel>(*m_window, "标签2");
    card->setText(QStringLiteral("UID:u1\r\n\r\n昵称:小鱼\r\n\r\n年龄:19"));

    QCOMPARE(accessible_text(card, QAccessible::Name), QStringLiteral("个人资料"));
    QCOMPARE(accessible_text(card, QAccessible::Description),
             QStringLiteral("UID:u1\n昵称:小鱼\n年龄:19"));
}

// Out of the window and out of assistive technology's sight, but still there
// for the poll to read.
void UserActionsTest::linkBoxIsHiddenFromAssistiveTechnology() {
    query(8, {});
    m_server->answer(detail_answer("a"));
    click_at(song_list(), row_point(song_list(), 0));
    auto* link_box = find_control<QLineEdit>(*m_window, "编辑框2");
    QCOMPARE(link_box->text(), link_of(1, 0));

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.get());
    QVERIFY(window != nullptr);
    QStringList children;
    for (int index = 0; index < window->childCount(); ++index) {
        children.append(window->child(index)->object()->objectName());
        QCOMPARE(window->indexOfChild(window->child(index)), index);
    }
    QVERIFY2(!children.contains(QStringLiteral("编辑框2")), qPrintable(children.join(u',')));
    QVERIFY(children.contains(QStringLiteral("编辑框1")));
    QVERIFY(children.contains(QStringLiteral("超级列表框1")));
}

void UserActionsTest::cutShortCellsShowTheirWholeText() {
    const std::string long_title(60, 'W');
    query(3, long_title);
    QTableView& list = song_list();

    QCOMPARE(tooltip_at(list.viewport(), row_point(list, 0)), QString::fromStdString(long_title));
    QCOMPARE(tooltip_at(list.viewport(), row_point(list, 1)), QString());
}

// Two lines fit the name's box: a longer name is never cut through a line.
void UserActionsTest::songNameWrapsAndEndsWithEllipsis() {
    InfoWindow info;
    info.show();
    auto& name = *static_cast<WrappedLabel*>(info.name_label());
    const QString long_name = QStringLiteral("歌名：") + QString(40, QChar(u'晴')) +
                              QStringLiteral("Averyveryverylongwordwithoutspaces");
    name.setText(long_name);

    const WrappedLabel::Lines shown = name.shown_lines();
    QVERIFY(shown.cut_short);
    QCOMPARE(shown.lines.size(), name.height() / name.fontMetrics().lineSpacing());
    QVERIFY(shown.lines.back().endsWith(QChar(0x2026)));
    for (const QString& line : shown.lines) {
        QVERIFY2(name.fontMetrics().horizontalAdvance(line) <= name.width(), qPrintable(line));
    }
    QCOMPARE(tooltip_at(&name, {5, 5}), long_name);

    name.setText(QStringLiteral("歌名：晴天"));
    QVERIFY(!name.shown_lines().cut_short);
    QCOMPARE(name.shown_lines().lines, QStringList{QStringLiteral("歌名：晴天")});
    QCOMPARE(tooltip_at(&name, {5, 5}), QString());
}

void UserActionsTest::profileCardTooltipShowsLongLinesWhole() {
    auto* card = find_control<QLabel>(*m_window, "标签2");
    const QString nickname(50, QChar(u'鱼'));
    card->setText(QStringLiteral("UID:u1\r\n\r\n昵称:") + nickname);
    QCOMPARE(tooltip_at(card, {5, 5}), QStringLiteral("UID:u1\n昵称:") + nickname);

    card->setText(QStringLiteral("UID:u1\r\n\r\n昵称:鱼"));
    QCOMPARE(tooltip_at(card, {5, 5}), QString());
}

// The raw values as the song-detail answer writes them, and what shows.
void UserActionsTest::songFieldsShowDecoded_data() {
    QTest::addColumn<QString>("raw_name");
    QTest::addColumn<QString>("raw_introduction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("introduction");

    QTest::newRow("escaped quotes") << utf8(R"(翻唱 \"晴天\")") << utf8(R"(他说\",好)")
                                    << utf8(R"(翻唱 "晴天")") << utf8(R"(他说",好)");
    QTest::newRow("backslash at the end")
        << utf8(R"(C:\\)") << utf8(R"(a\\\\)") << utf8(R"(C:\)") << utf8(R"(a\\)");
    QTest::newRow("unicode escapes with a surrogate pair")
        << utf8(R"(\u6674\u5929)") << utf8(R"(\ud83d\udc1f\u0041)") << utf8("晴天")
        << QString::fromUtf8("\U0001F41FA");
    QTest::newRow("escaped slashes")
        << utf8(R"(A\/B)") << utf8(R"(http:\/\/h\/x)") << utf8("A/B") << utf8("http://h/x");
    QTest::newRow("escaped line break removed, tab as a space")
        << utf8(R"(a\nb)") << utf8(R"(a\tb)") << utf8("ab") << utf8("a b");
}

void UserActionsTest::songFieldsShowDecoded() {
    QFETCH(QString, raw_name);
    QFETCH(QString, raw_introduction);
    QFETCH(QString, name);
    QFETCH(QString, introduction);
    const QString answer = QStringLiteral("jsopgetsonginfo({\n\"song_name\":\"") + raw_name +
                           QStringLiteral("\",\n\"content\":\"") + raw_introduction +
                           QStringLiteral("\",\n\"cover\":\"\",\n\"comments\":[]\n})");
    InfoWindow info;

    show_song_details(info, clean_song_text(text_from_display(answer)), {});

    QCOMPARE(info.name_label()->text(), QStringLiteral("歌名：") + name);
    QCOMPARE(info.introduction_label()->text(), QStringLiteral("介绍：") + introduction);
}

QTEST_MAIN(UserActionsTest)
#include "user_actions_test.moc"
