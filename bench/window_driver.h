#pragma once

// Drives the program's main window as a user would, for the end-to-end
// benchmarks: controls are found by their object names, and every action
// returns once what it started is on the screen.

#include "app/main_window/main_window.h"

#include <QString>

namespace velluno::bench {

class WindowDriver final {
public:
    explicit WindowDriver(MainWindow& window);

    // Types `address` into 编辑框1, clicks 按钮1 and waits for the card, the
    // avatar and the rows.
    void query(const QString& address);
    // Clicks song row `row` and waits for its details, comments and cover.
    // The info window's notice is closed as soon as it opens.
    void open_song(int row);
    // One tick of the play-count poll, as its timer would start it.
    void poll_tick();
    int song_rows() const;
    int comment_rows() const;

private:
    void wait_until_settled();

    MainWindow& m_window;
};

// Pending events handled until the window's exchanges have ended and what
// they brought is painted.
void settle(const MainWindow& window);

} // namespace velluno::bench
