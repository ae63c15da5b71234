#pragma once

#include "app/main_window/main_window_layout.h"
#include "app/main_window/song_rows_model.h"
#include "net/service_hosts.h"
#include "text/text_types.h"

#include <QPoint>
#include <QWidget>

#include <vector>

namespace velluno {

class BusyCursor;
class ExchangeFlow;
class SongFeatures;
struct AvatarFetch;
struct HomepageFetch;
struct PageFetch;

// The window that opens at start: the homepage query, the profile card, the
// song list, the play-count buttons and the status line. Its handlers hand
// their exchanges to worker threads and apply the results when they come, so
// the window stays usable meanwhile; Esc cancels what it waits for.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(const ServiceHosts& hosts, QWidget* parent = nullptr);
    // Whatever still runs is abandoned before any control goes, so no result
    // and no closing info window can reach a control that is gone.
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Whether an exchange of this window or of the song it opened still runs.
    bool is_waiting() const;

signals:
    // The user closed the window: the program ends, the info window with it.
    void closed();

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void run_homepage_query();
    void show_homepage(const HomepageFetch& fetched, const Text& address);
    void load_avatar(const Text& address);
    void show_avatar(const AvatarFetch& fetched);
    void open_clicked_song();
    void open_listed_song(const Text& link, const Text& title);
    void offer_song_row_menu(int row, QPoint at);
    void load_next_page();
    void act_on_current_row();
    void show_next_page(const PageFetch& fetched, int page);
    void cancel_waiting();
    void cancel_song_list_exchange();
    void cancel_avatar();
    void restore_rows_before_query();
    void select_open_song();
    void abandon_exchanges();
    Text typed_address() const;

    ServiceHosts m_hosts;
    MainWindowControls m_controls;
    SongFeatures* m_song_features;
    // The query and its pages: a new query cancels the running one or a page.
    ExchangeFlow* m_song_list_flow;
    // The avatar of the query whose card is shown, fetched once the card and
    // the rows are; a new query cancels it.
    ExchangeFlow* m_avatar_flow;
    BusyCursor* m_busy_cursor;
    // Which exchange of the song list runs: 0 for none, 1 for the query, else
    // the page asked for.
    int m_requested_page = 0;
    // The unwrapped answer of the last query.
    Text m_profile_json;
    // The address of the query whose songs are listed, as it was sent: paging
    // goes on for that singer, whatever the address box holds now.
    Text m_paged_address;
    // The last page requested; the query's own page counts as 1 once paging starts.
    int m_page_counter = 0;
    // The rows listed when the running query was sent; a cancelled query
    // brings them back.
    std::vector<SongRow> m_rows_before_query;
};

} // namespace velluno
