#include "app/command_line.h"
#include "app/display_opening.h"
#include "app/main_window/main_window.h"

#include <QApplication>
#include <QIcon>

#include <optional>

int main(int argc, char* argv[]) {
    // Read before the application opens a display, so that --help, --version
    // and a bad option answer on a terminal without one.
    const velluno::CommandLine command_line = velluno::read_command_line(
        velluno::command_line_arguments(argc, argv), velluno::build_time_hosts());
    if (!command_line.hosts) {
        return velluno::answer_on_terminal(command_line);
    }
    std::optional<velluno::DisplayOpeningWatch> opening_display(std::in_place);
    QApplication application(argc, argv);
    opening_display.reset();
    // Lets the desktop match the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velluno.Velluno"));
    application.setWindowIcon(QIcon(QStringLiteral(":/velluno/velluno.svg")));
    velluno::MainWindow window(*command_line.hosts);
    // The info window may still be open: closing the main window ends the program anyway.
    QObject::connect(&window, &velluno::MainWindow::closed, &application, &QCoreApplication::quit);
    window.show();
    return application.exec();
}
