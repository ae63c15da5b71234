#pragma once

#include <QString>
#include <QUrl>

#include <string_view>

namespace velluno {

// The longest suggested file name, extension included, in bytes of UTF-8.
inline constexpr qsizetype kMaxSuggestedNameBytes = 200;

// The extension (".m4a", ".mp3", ".mp4", ".wav" or ".ogg") of a recording at
// `address`, from the address's own name or else from its Content-Type;
// empty when neither tells one.
QString recording_extension(const QUrl& address, std::string_view content_type = {});

// The file name a save suggests for `song_name`: characters that cannot stand
// in a file name on the desktop's file systems become "_", a name of dots or
// of nothing becomes saving_texts::kUnnamedRecording, and the whole name with
// `extension` is cut to kMaxSuggestedNameBytes between characters.
QString suggested_file_name(const QString& song_name, const QString& extension);

// Where a save dialog starts: the user's Music folder, or else Downloads, or
// else the home folder.
QString starting_folder();

} // namespace velluno
