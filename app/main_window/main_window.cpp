#include "app/main_window/main_window.h"

#include "app/flow/exchange_flow.h"
#include "app/info_window/song_features.h"
#include "app/main_window/qt_translations.h"
#include "app/main_window/song_list_view.h"
#include "app/main_window/song_pages.h"
#include "app/main_window/song_row_menu.h"
#include "app/main_window/status_line.h"
#include "app/reading/display_text.h"
#include "app/reading/homepage_answer.h"
#include "app/reading/homepage_query.h"
#include "app/texts/failure_text.h"
#include "app/texts/label_text.h"
#include "app/texts/play_count_texts.h"
#include "app/texts/status_texts.h"
#include "app/widgets/busy_cursor.h"
#include "app/widgets/picture_box.h"
#include "app/widgets/row_context_menu.h"
#include "app/widgets/window_controls.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace velluno {

namespace {
constexpr auto kCaption = "Velluno";
constexpr int kNoPage = 0;
constexpr int kFirstPage = 1;
constexpr QKeyCombination kQuitKey = Qt::CTRL | Qt::Key_Q;

FetchFailure cancelled() {
    return FetchFailure{failure_of_kind(ExchangeFailureKind::cancelled)};
}

QString page_subject(int page) {
    return QString::fromUtf8(status_texts::kPage).arg(page);
}

// The play count tells which song it counts: the one opened last.
void name_counted_song(QLabel& count_label, const QString& title) {
    const QString counted = QString::fromUtf8(play_count_texts::kCountedSong).arg(title);
    count_label.setToolTip(counted);
    count_label.setAccessibleDescription(counted);
}
} // namespace

MainWindow::MainWindow(const ServiceHosts& hosts, QWidget* parent)
    : QWidget(parent), m_hosts(hosts), m_controls(build_main_window_controls(this)),
      m_song_features(
          new SongFeatures(m_hosts, this, m_controls.play_count, m_controls.status_line)),
      m_song_list_flow(new ExchangeFlow(this)), m_avatar_flow(new ExchangeFlow(this)),
      m_busy_cursor(new BusyCursor(this)) {
    install_qt_translations();
    m_busy_cursor->follow(m_song_list_flow);
    m_busy_cursor->follow(m_avatar_flow);
    m_song_features->show_busy_cursor_while_loading(*m_busy_cursor);
    setWindowTitle(QString::fromUtf8(kCaption));
    connect(m_controls.query_button, &QPushButton::clicked, this, &MainWindow::run_homepage_query);
    connect(m_controls.address_box, &QLineEdit::returnPressed, this,
            &MainWindow::run_homepage_query);
    connect(m_controls.song_list, &SongListView::left_clicked, this,
            &MainWindow::open_clicked_song);
    connect(m_controls.song_list, &SongListView::left_double_clicked, this,
            &MainWindow::load_next_page);
    connect(m_controls.song_list, &SongListView::key_activated, this,
            &MainWindow::act_on_current_row);
    on_row_context_menu(*m_controls.song_list,
                        [this](int row, QPoint at) { offer_song_row_menu(row, at); });
    close_on_key(this, kCloseWindowKey);
    // Closing the main window ends the program, from whichever window the key comes.
    new QShortcut(kQuitKey, this, this, &QWidget::close, Qt::ApplicationShortcut);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &MainWindow::cancel_waiting);
}

MainWindow::~MainWindow() {
    abandon_exchanges();
    delete m_song_features;
}

bool MainWindow::is_waiting() const {
    return m_song_list_flow->running() || m_avatar_flow->running() || m_song_features->is_waiting();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_song_features->follow_main_window();
}

// The program ends with this window, so whatever still runs is dropped.
void MainWindow::closeEvent(QCloseEvent* event) {
    abandon_exchanges();
    event->accept();
    emit closed();
}

// The old rows go before the request is sent, so a failed query leaves none;
// a cancelled one brings them back. A query cancels a query or page still
// running: the newest wins.
void MainWindow::run_homepage_query() {
    m_avatar_flow->cancel();
    if (m_requested_page != kFirstPage) {
        // A page still loading gives its "加载更多" back before the rows are kept.
        cancel_song_list_exchange();
        m_rows_before_query = m_controls.song_list->take_all_rows();
    }
    m_requested_page = kFirstPage;
    m_controls.status_line->set_message(StatusSource::song_list,
                                        QString::fromUtf8(status_texts::kQuerying));
    const Text address = typed_address();
    m_song_list_flow->start(
        [hosts = m_hosts, address](std::stop_token cancel) {
            return fetch_homepage(hosts, address, std::move(cancel));
        },
        [this, address](const HomepageFetch& fetched) { show_homepage(fetched, address); });
}

// The answer starts paging afresh, for the singer its query named. The card
// and the rows are shown at once, beside an empty picture box until the
// avatar comes.
void MainWindow::show_homepage(const HomepageFetch& fetched, const Text& address) {
    m_requested_page = kNoPage;
    m_rows_before_query.clear();
    m_paged_address = address;
    m_page_counter = 0;
    show_picture(m_controls.avatar, QImage());
    m_profile_json = fetched.answer;
    m_controls.profile_card->setText(label_text(display_text(profile_card_text(m_profile_json))));
    show_first_page(*m_controls.song_list, fetched.page);
    select_open_song();
    if (fetched.failure) {
        m_controls.status_line->set_message(
            StatusSource::song_list,
            failure_text(QString::fromUtf8(status_texts::kQuery), *fetched.failure));
        return;
    }
    load_avatar(avatar_url(m_profile_json));
}

void MainWindow::load_avatar(const Text& address) {
    StatusLine& status = *m_controls.status_line;
    if (address.empty()) {
        status.clear_message(StatusSource::song_list);
        return;
    }
    status.set_message(StatusSource::song_list, QString::fromUtf8(status_texts::kLoadingAvatar));
    m_avatar_flow->start(
        [address](std::stop_token cancel) { return fetch_avatar(address, std::move(cancel)); },
        [this](const AvatarFetch& fetched) { show_avatar(fetched); });
}

void MainWindow::show_avatar(const AvatarFetch& fetched) {
    show_picture(m_controls.avatar, fetched.avatar);
    StatusLine& status = *m_controls.status_line;
    if (fetched.failure) {
        status.set_message(
            StatusSource::song_list,
            failure_text(QString::fromUtf8(status_texts::kAvatar), *fetched.failure));
    } else {
        status.clear_message(StatusSource::song_list);
    }
}

// Only a song's row holds a link. A click on an end row or below the rows
// opens nothing and leaves the song opened last as it was, so that the
// double-click on "加载更多" pages without a notice in its way.
void MainWindow::open_clicked_song() {
    const SongListView& list = *m_controls.song_list;
    open_listed_song(song_link(list, list.current_row()), song_title(list, list.current_row()));
}

void MainWindow::open_listed_song(const Text& link, const Text& title) {
    if (link.empty()) {
        return;
    }
    m_controls.song_link_box->setText(display_text(link));
    name_counted_song(*m_controls.play_count.count_label, display_text(title));
    m_song_features->open_song(display_text(singer_nickname(m_profile_json)));
}

// End rows have no menu. The menu keeps the song it was opened for, also
// should a query's answer replace the rows meanwhile.
void MainWindow::offer_song_row_menu(int row, QPoint at) {
    SongListView& list = *m_controls.song_list;
    const Text link = song_link(list, row);
    if (link.empty()) {
        return;
    }
    list.selectRow(row);
    show_song_row_menu(&list, at, display_text(link), [this, link, title = song_title(list, row)] {
        select_song_row(*m_controls.song_list, link);
        open_listed_song(link, title);
    });
}

// Paging asks for the page after the last one requested, for the singer of
// the query whose songs are listed. While a page loads its "加载更多" row is
// gone, and while a query runs the list is empty, so nothing more can be asked for.
void MainWindow::load_next_page() {
    if (m_page_counter == 0) {
        m_page_counter = 1;
    }
    SongListView& list = *m_controls.song_list;
    if (m_song_list_flow->running() || !offers_next_page(list, list.current_row())) {
        return;
    }
    list.delete_row(list.row_count() - 1);
    ++m_page_counter;
    const int page = m_page_counter;
    m_requested_page = page;
    m_controls.status_line->set_message(StatusSource::song_list,
                                        QString::fromUtf8(status_texts::kLoadingPage).arg(page));
    m_song_list_flow->start(
        [hosts = m_hosts, page, address = m_paged_address](std::stop_token cancel) {
            return fetch_later_page(hosts, page, address, std::move(cancel));
        },
        [this, page](const PageFetch& fetched) { show_next_page(fetched, page); });
}

// Enter or Space opens a song as a click does; on an end row it acts as the
// double-click, which pages from "加载更多".
void MainWindow::act_on_current_row() {
    const SongListView& list = *m_controls.song_list;
    if (song_link(list, list.current_row()).empty()) {
        load_next_page();
    } else {
        open_clicked_song();
    }
}

// A page that could not be had, cancelled included, is offered again.
void MainWindow::show_next_page(const PageFetch& fetched, int page) {
    m_requested_page = kNoPage;
    if (fetched.failure) {
        show_failed_page(*m_controls.song_list);
        m_page_counter = page - 1;
        m_controls.status_line->set_message(StatusSource::song_list,
                                            failure_text(page_subject(page), *fetched.failure));
    } else {
        show_later_page(*m_controls.song_list, fetched.page);
        m_controls.status_line->clear_message(StatusSource::song_list);
    }
}

// Esc: everything the main window shows as running stops, each flow with the
// results of a failed exchange. The song list's flow goes last, so that its
// word stands on the status line.
void MainWindow::cancel_waiting() {
    m_song_features->cancel_waiting();
    cancel_avatar();
    cancel_song_list_exchange();
}

// A cancelled avatar leaves the box without a picture beside the card.
void MainWindow::cancel_avatar() {
    if (m_avatar_flow->cancel()) {
        m_controls.status_line->set_message(
            StatusSource::song_list,
            failure_text(QString::fromUtf8(status_texts::kAvatar), cancelled()));
    }
}

void MainWindow::cancel_song_list_exchange() {
    const int requested = m_requested_page;
    if (!m_song_list_flow->cancel()) {
        return;
    }
    if (requested == kFirstPage) {
        restore_rows_before_query();
        m_controls.status_line->set_message(
            StatusSource::song_list,
            failure_text(QString::fromUtf8(status_texts::kQuery), cancelled()));
    } else {
        show_next_page(PageFetch{SongPage{}, cancelled()}, requested);
    }
}

// The card and the avatar stay as they were while a query runs; only the rows go.
void MainWindow::restore_rows_before_query() {
    m_requested_page = kNoPage;
    m_controls.song_list->append_rows(std::move(m_rows_before_query));
    m_rows_before_query.clear();
    select_open_song();
}

void MainWindow::select_open_song() {
    select_song_row(*m_controls.song_list, text_from_display(m_controls.song_link_box->text()));
}

void MainWindow::abandon_exchanges() {
    m_song_list_flow->cancel();
    m_avatar_flow->cancel();
    m_song_features->abandon_exchanges();
}

Text MainWindow::typed_address() const {
    return text_from_display(m_controls.address_box->text());
}

} // namespace velluno
