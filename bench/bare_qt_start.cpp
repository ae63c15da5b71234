// The smallest Qt Widgets program, the end-to-end benchmark's yardstick for
// start-up: it shows one QWidget, quits once the widget is painted and prints
// its peak memory (KiB).

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class QuitWhenPainted final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    QuitWhenPainted quit_when_painted;
    window.installEventFilter(&quit_when_painted);
    window.show();
    const int status = QApplication::exec();
    std::ifstream memory("/proc/self/status");
    std::string line;
    while (std::getline(memory, line)) {
        if (line.starts_with("VmHWM:")) {
            std::printf("%s\n", line.substr(sizeof "VmHWM:").c_str());
        }
    }
    return status;
}
