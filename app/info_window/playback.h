#pragma once

#include "text/text_types.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>

namespace velluno {

class InfoWindow;

// The longest address, percent-encoded, that is handed to the player or to
// another program. Recording addresses are well under 1 KiB; a longer one
// only makes the player fetch a huge request line or fails to start the
// browser (its command line would be too long).
inline constexpr qsizetype kMaxAddressBytes = 8 * 1024;

// The recording's address in a song-detail answer, raw as the answer writes it.
Text play_address(std::string_view song_json);

// The address as a web browser reads it, backslashes as slashes (so the
// answer's "http:\/\/" escapes read as "http://"), when it is an http or https
// address with a host and at most kMaxAddressBytes long. Anything else (empty
// text, a local path, "file:", "javascript:", a huge address) is never handed
// to the player or to another program.
std::optional<QUrl> web_address(const QString& address);

// The song's recording as web_address reads it; none when it has no http(s) address.
std::optional<QUrl> recording_address(std::string_view song_json);

// Offers the song's recording to 保存录音, which is enabled when it has an
// http(s) address.
void offer_recording(InfoWindow& window, std::string_view song_json);

// Makes GIO keep the desktop settings in memory for this process, unless the
// user chose a settings backend: the player's web source asks GIO for the
// proxy settings, and GIO's usual backend (dconf) opens a cache file in the
// home folder for writing. True when this call or an earlier one made the
// choice. Called before the first player exists.
bool choose_memory_settings_backend();

// 按钮1: starts the song's recording afresh in the info window's player, or
// says in its strip why it cannot; `singer` is the nickname of the singer
// whose song it is, empty when unknown.
void play_in_window(InfoWindow& window, std::string_view song_json, const QString& singer = {});

// 按钮2: hands the song's recording to the user's default program for web addresses.
void play_in_browser(std::string_view song_json);

// Hands `address` to the user's default program for web addresses, which
// keeps its desktop settings where the user does.
void open_in_browser(const QUrl& address);

} // namespace velluno
