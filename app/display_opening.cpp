#include "app/display_opening.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velluno {

namespace {

constexpr auto kNoDisplay = "velluno: 无法打开显示 %1: set DISPLAY or WAYLAND_DISPLAY\n";
constexpr auto kNoDisplayName = "（未设置）";
constexpr auto kX11Display = "DISPLAY";
constexpr auto kWaylandDisplay = "WAYLAND_DISPLAY";

// A message Qt wrote while the display was being opened, with its context.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// A message handler is a plain function: what it needs lives here, for the
// watch's lifetime only.
QtMessageHandler g_handler_before = nullptr;

std::vector<HeldMessage>& held_messages() {
    static std::vector<HeldMessage> held;
    return held;
}

QString display_name() {
    for (const char* variable : {kX11Display, kWaylandDisplay}) {
        if (qEnvironmentVariableIsSet(variable)) {
            return qEnvironmentVariable(variable);
        }
    }
    return QString::fromUtf8(kNoDisplayName);
}

// Qt ends the program after a fatal message; the only one it writes while it
// opens the display is that it could not.
[[noreturn]] void end_without_display() {
    const QByteArray line = QString::fromUtf8(kNoDisplay).arg(display_name()).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(kNoDisplayExitStatus);
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        end_without_display();
    }
    held_messages().push_back(HeldMessage{type, QByteArray(context.file), context.line,
                                          QByteArray(context.function),
                                          QByteArray(context.category), text});
}

} // namespace

DisplayOpeningWatch::DisplayOpeningWatch() {
    g_handler_before = qInstallMessageHandler(&hold_message);
}

DisplayOpeningWatch::~DisplayOpeningWatch() {
    qInstallMessageHandler(g_handler_before);
    for (const HeldMessage& message : held_messages()) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        g_handler_before(message.type, context, message.text);
    }
    held_messages().clear();
}

} // namespace velluno
