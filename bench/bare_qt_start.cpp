// The smallest Qt Widgets program, the end-to-end benchmark's yardstick for
// start-up: it shows one QWidget, quits once the widget is painted and prints
// its peak memory (KiB).

#include "bench/start_probe.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    velluno::bench::QuitWhenPainted quit_when_painted;
    window.installEventFilter(&quit_when_painted);
    window.show();
    const int status = QApplication::exec();
    std::printf("%ld\n", velluno::bench::status_kib("VmHWM:"));
    return status;
}
