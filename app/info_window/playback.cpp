#include "app/info_window/playback.h"

#include "app/info_window/info_window.h"
#include "app/info_window/recording_player.h"
#include "app/info_window/recording_saving.h"
#include "app/info_window/song_details.h"
#include "app/reading/display_text.h"
#include "app/reading/song_loading.h"
#include "text/text_between.h"

#include <QDesktopServices>

namespace velluno {

namespace {

constexpr std::string_view kPlayAddressStart = "\"playurl\":\"";
constexpr std::string_view kPlayAddressEnd = "\",";

constexpr auto kWebSchemes = {"http", "https"};

constexpr auto kSettingsBackendVariable = "GSETTINGS_BACKEND";
constexpr auto kMemorySettingsBackend = "memory";

// JSON writes "/" as "\/"; a browser reads every other backslash as a slash.
QString with_slashes(QString address) {
    return address.replace(QStringLiteral("\\/"), QStringLiteral("/"))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool is_web_scheme(const QString& scheme) {
    for (const char* web_scheme : kWebSchemes) {
        if (scheme.compare(QLatin1String(web_scheme), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

Text play_address(std::string_view song_json) {
    return text_between(song_json, kPlayAddressStart, kPlayAddressEnd);
}

std::optional<QUrl> web_address(const QString& address) {
    const QUrl url(with_slashes(address.trimmed()));
    if (!url.isValid() || !is_web_scheme(url.scheme()) || url.host().isEmpty() ||
        url.toEncoded().size() > kMaxAddressBytes) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> recording_address(std::string_view song_json) {
    return web_address(display_text(play_address(song_json)));
}

void offer_recording(InfoWindow& window, std::string_view song_json) {
    window.recording_saving()->offer(song_name_of(song_json), recording_address(song_json));
}

bool choose_memory_settings_backend() {
    // Decided once, at the first play or browser hand-off, while no player
    // thread can be reading the environment.
    static const bool chosen = [] {
        if (qEnvironmentVariableIsSet(kSettingsBackendVariable)) {
            return false;
        }
        qputenv(kSettingsBackendVariable, kMemorySettingsBackend);
        return true;
    }();
    return chosen;
}

void play_in_window(InfoWindow& window, std::string_view song_json, const QString& singer) {
    RecordingPlayer& player = *window.recording_player();
    const QString address = display_text(play_address(song_json));
    if (address.trimmed().isEmpty()) {
        player.fail(NoRecording{});
        return;
    }
    const std::optional<QUrl> web = web_address(address);
    if (!web) {
        player.fail(NotWebAddress{});
        return;
    }
    const std::optional<QUrl> cover = web_address(display_text(cover_url(song_json)));
    player.play(*web, song_name_of(song_json), cover.value_or(QUrl()), singer);
}

void play_in_browser(std::string_view song_json) {
    if (const std::optional<QUrl> address = recording_address(song_json)) {
        open_in_browser(*address);
    }
}

void open_in_browser(const QUrl& address) {
    // The browser inherits the environment: the in-memory settings are this
    // program's choice, and the browser keeps its settings where the user does.
    // GIO reads the variable only when it first needs settings, which a
    // playing player has done within moments of starting.
    const bool hide_backend_choice = choose_memory_settings_backend();
    if (hide_backend_choice) {
        qunsetenv(kSettingsBackendVariable);
    }
    QDesktopServices::openUrl(address);
    if (hide_backend_choice) {
        qputenv(kSettingsBackendVariable, kMemorySettingsBackend);
    }
}

} // namespace velluno
