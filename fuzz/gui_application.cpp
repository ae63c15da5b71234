#include "fuzz/gui_application.h"

#include <QApplication>

// Qt and its plugins keep allocations until the process ends, which the
// leak checker would report at the end of every run. The sanitizer runtime
// looks this hook up by name.
extern "C" const char* __asan_default_options();  // NOLINT(bugprone-reserved-identifier)
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "detect_leaks=0";
}

namespace velluno::fuzz {

namespace {
constexpr auto kPlatformVariable = "QT_QPA_PLATFORM";
constexpr auto kOffscreenPlatform = "offscreen";
} // namespace

void ensure_gui_application() {
    static int argc = 1;
    static char program_name[] = "velluno-fuzz";
    static char* argv[] = {program_name, nullptr};
    static const QApplication* application = [] {
        if (!qEnvironmentVariableIsSet(kPlatformVariable)) {
            qputenv(kPlatformVariable, kOffscreenPlatform);
        }
        // Decoders and widgets warn about every malformed input, which would
        // drown libFuzzer's own reports and slow each run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return new QApplication(argc, argv);
    }();
    static_cast<void>(application);
}

} // namespace velluno::fuzz
