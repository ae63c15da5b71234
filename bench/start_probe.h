#pragma once

// What the two start-up programs share (velluno_start_probe and
// bare_qt_start): they quit once their window is painted and print their
// peak memory. Header only, so that the bare program links nothing but Qt.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <fstream>
#include <string>
#include <string_view>

namespace velluno::bench {

// Quits the application once the watched window has been painted.
class QuitWhenPainted final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }
};

// A memory figure of this process in KiB ("VmHWM:" the peak, "VmRSS:" what
// it holds now), or -1.
inline long status_kib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

} // namespace velluno::bench
