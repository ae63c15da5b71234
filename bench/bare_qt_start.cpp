// The smallest Qt Widgets program, the end-to-end benchmark's yardstick for
// start-up: it shows one QWidget and quits once the widget is painted.

#include <QApplication>
#include <QEvent>
#include <QWidget>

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
    return QApplication::exec();
}
