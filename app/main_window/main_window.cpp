#include "app/main_window/main_window.h"

#include "app/flow/exchange_flow.h"
#include "app/info_window/song_features.h"
#include "app/main_window/song_list_view.h"
#include "app/main_window/song_pages.h"
#include "app/main_window/status_line.h"
#include "app/reading/display_text.h"
#include "app/reading/homepage_answer.h"
#include "app/reading/homepage_query.h"
#include "app/texts/failure_text.h"
#include "app/texts/label_text.h"
#include "app/texts/status_texts.h"
#include "app/widgets/busy_cursor.h"
#include "app/widgets/picture_box.h"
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
} // namespace

MainWindow::MainWindow(const ServiceHosts& hosts, QWidget* parent)
    : QWidget(parent), m_hosts(hosts), m_controls(build_main_window_controls(this)),
      m_song_features(
          new SongFeatures(m_hosts, this, m_controls.play_count, m_controls.status_line)),
      m_song_list_flow(new ExchangeFlow(this)), m_busy_cursor(new BusyCursor(this)) {
    m_busy_cursor->follow(m_song_list_flow);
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
    return m_song_list_flow->running() || m_song_features->is_waiting();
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

// The old rows go before the request is sent, so a failed query leaves none.
// A query cancels a query or page still running: the newest wins.
void MainWindow::run_homepage_query() {
    m_controls.song_list->delete_all_rows();
    m_page_counter = 0;
    m_requested_page = kFirstPage;
    m_controls.status_line->set_message(StatusSource::song_list,
                                        QString::fromUtf8(status_texts::kQuerying));
    m_song_list_flow->start(
        [hosts = m_hosts, address = typed_address()](std::stop_token cancel) {
            return fetch_homepage(hosts, address, std::move(cancel));
        },
        [this](const HomepageFetch& fetched) { show_homepage(fetched); });
}

void MainWindow::show_homepage(const HomepageFetch& fetched) {
    m_requested_page = kNoPage;
    show_picture(m_controls.avatar, fetched.avatar);
    m_profile_json = fetched.answer;
    m_controls.profile_card->setText(label_text(display_text(profile_card_text(m_profile_json))));
    show_first_page(*m_controls.song_list, fetched.page);
    StatusLine& status = *m_controls.status_line;
    if (fetched.failure) {
        status.set_message(StatusSource::song_list,
                           failure_text(QString::fromUtf8(status_texts::kQuery), *fetched.failure));
    } else if (fetched.avatar_failure) {
        status.set_message(StatusSource::song_list,
                           failure_text(QString::fromUtf8(status_texts::kAvatar),
                                        FetchFailure{*fetched.avatar_failure}));
    } else {
        status.clear_message(StatusSource::song_list);
    }
}

// Only a song's row holds a link. A click on an end row or below the rows
// opens nothing and leaves the song opened last as it was, so that the
// double-click on "加载更多" pages without a notice in its way.
void MainWindow::open_clicked_song() {
    const SongListView& list = *m_controls.song_list;
    const Text link = song_link(list, list.current_row());
    if (link.empty()) {
        return;
    }
    m_controls.song_link_box->setText(display_text(link));
    m_song_features->open_song();
}

// Paging asks for the page after the last one requested, for whichever singer
// the address box names now. While a page loads its "加载更多" row is gone,
// and while a query runs the list is empty, so nothing more can be asked for.
void MainWindow::load_next_page() {
    if (m_page_counter == 0) {
        m_page_counter = 1;
    }
    SongListView& list = *m_controls.song_list;
    if (m_song_list_flow->running() || !offers_next_page(list, list.current_row())) {
        return;
    }
    list.delete_row(list.rowCount() - 1);
    ++m_page_counter;
    const int page = m_page_counter;
    m_requested_page = page;
    m_controls.status_line->set_message(StatusSource::song_list,
                                        QString::fromUtf8(status_texts::kLoadingPage).arg(page));
    m_song_list_flow->start(
        [hosts = m_hosts, page, address = typed_address()](std::stop_token cancel) {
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

void MainWindow::show_next_page(const PageFetch& fetched, int page) {
    m_requested_page = kNoPage;
    show_later_page(*m_controls.song_list, fetched.page);
    if (fetched.failure) {
        m_controls.status_line->set_message(StatusSource::song_list,
                                            failure_text(page_subject(page), *fetched.failure));
    } else {
        m_controls.status_line->clear_message(StatusSource::song_list);
    }
}

// Esc: everything the main window shows as running stops, each flow with the
// results of a failed exchange. The song list's flow goes last, so that its
// word stands on the status line.
void MainWindow::cancel_waiting() {
    m_song_features->cancel_waiting();
    cancel_song_list_exchange();
}

void MainWindow::cancel_song_list_exchange() {
    const int requested = m_requested_page;
    if (!m_song_list_flow->cancel()) {
        return;
    }
    if (requested == kFirstPage) {
        HomepageFetch nothing;
        nothing.failure = cancelled();
        show_homepage(nothing);
    } else {
        show_next_page(PageFetch{SongPage{}, cancelled()}, requested);
    }
}

void MainWindow::abandon_exchanges() {
    m_song_list_flow->cancel();
    m_song_features->abandon_exchanges();
}

Text MainWindow::typed_address() const {
    return text_from_display(m_controls.address_box->text());
}

} // namespace velluno
