// The program's start-up, run alone so that the end-to-end benchmark can time
// it and read its peak memory from outside:
//   velluno_start_probe start                      shows the main window, quits once it is painted
//   velluno_start_probe session HOST ADDRESS       then a query of ADDRESS and its first song
//   velluno_start_probe large HOST ADDRESS ROW     then opens song row ROW, and prints first
//                                                  the memory held at rest before it (KiB)
// Each mode prints the peak memory (KiB) last.
// The window is built as the program's main() builds it.

#include "app/main_window/main_window.h"
#include "bench/start_probe.h"
#include "bench/window_driver.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char* argv[]) {
    const std::string_view mode = argc > 1 ? argv[1] : "start";
    const std::string host = argc > 2 ? argv[2] : "127.0.0.1:1";
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velluno.Velluno"));
    application.setWindowIcon(QIcon(QStringLiteral(":/velluno/velluno.svg")));
    velluno::MainWindow window(velluno::ServiceHosts{host, host});
    velluno::bench::QuitWhenPainted quit_when_painted;
    window.installEventFilter(&quit_when_painted);
    window.show();
    QApplication::exec();
    window.removeEventFilter(&quit_when_painted);
    if (mode != "start" && argc >= 4) {
        velluno::bench::WindowDriver driver(window);
        driver.query(QString::fromUtf8(argv[3]));
        if (mode == "large") {
            std::printf("%ld ", velluno::bench::status_kib("VmRSS:"));
        }
        driver.open_song(mode == "large" && argc > 4 ? std::stoi(argv[4]) : 0);
    }
    std::printf("%ld\n", velluno::bench::status_kib("VmHWM:"));
    return 0;
}
