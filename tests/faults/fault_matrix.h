#pragma once

// A table of faults at the program's request points, run through the real
// windows against a loopback proxy that passes every other request to the
// stand-in service.

#include "app/main_window/main_window.h"
#include "net/transfer_bounds.h"
#include "tests/app/app_test_support.h"
#include "tests/app/latched_proxy.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

class QLabel;
class QTableView;

namespace velluno::test {

// Where in the program's flows a fault strikes.
enum class Point { homepage, avatar, page, detail, cover, poll };

enum class Fault {
    refused,
    never_answers,
    drips,
    closes_mid_body,
    body_past_bound,
    huge_header_line,
    redirect_loop,
    redirect_to_file,
    redirect_to_gopher,
    invalid_utf8,
    stray_gbk,
    not_the_envelope,
    malformed_json,
    deep_nesting,
    nul_bytes,
    escaped_nul,
    huge_png,
    huge_jpeg,
    huge_gif_screen,
    truncated_jpeg,
    play_javascript,
    play_file,
    play_empty,
    play_huge,
    many_songs,
    many_comments,
};

// The columns of a `_data` function and its rows for every fault that
// applies at `points`: fault x point -> the windows' state and status text.
void add_fault_rows(std::initializer_list<Point> points);

// Runs the current row in fresh windows against a fresh proxy: the steps
// before the point, the fault, the user's action and the checks. Its four
// calls belong in the test object's slots of the same names.
class FaultMatrix final {
public:
    FaultMatrix();
    ~FaultMatrix();
    FaultMatrix(const FaultMatrix&) = delete;
    FaultMatrix& operator=(const FaultMatrix&) = delete;

    void init_test_case();
    void init();
    void cleanup();
    void run_row();

private:
    // The steps before the point, under the program's own bounds.
    void prepare(Point point);
    // Puts the fault in place for the point's next request.
    void arm(Fault fault, Point point);
    void arm_text_fault(Fault fault, Point point);
    void arm_picture_fault(Fault fault, Point point);
    void arm_play_address(Fault fault);
    // The user's action that reaches the point (for the poll: starting it),
    // then the wait until the flow has settled.
    void act_and_settle(Point point, int limit_ms);
    void check_failed(Point point);
    void check_shown(Point point, int rows);
    void check_first_page(int rows);
    void check_song_fields(int rows);
    void check_play_buttons_refuse();

    void rewrite(Point point, LatchedProxy::Rewrite edit);
    void rewrite_body(Point point, std::function<std::string(const std::string&)> edit);

    QString status() const;
    QString expected_status(const QString& status) const;
    QLabel& label(const char* name) const;
    QTableView& song_list() const;
    const demo::SampleSong& song() const;

    std::unique_ptr<LoopbackService> m_service;
    std::unique_ptr<NoticeAnswerer> m_notice_answerer;
    std::unique_ptr<RefusingPort> m_refusing;
    std::unique_ptr<LatchedProxy> m_proxy;
    std::unique_ptr<MainWindow> m_window;
    std::optional<ScopedTransferBounds> m_fault_bounds;
    const demo::SampleSinger* m_singer = nullptr;
    // The row of the song the song's points open: one with comments.
    int m_song_row = 0;
    QString m_count_before;
};

} // namespace velluno::test
