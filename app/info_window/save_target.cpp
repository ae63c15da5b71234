/*
 * Works out what a recording save suggests to the user: the file's extension, its file name and
 * the folder the save dialog opens in. The extension comes from the address's path when that ends
 * in one of five known endings, in any case, and otherwise from the Content-Type's media type
 * looked up in the same table. The file name has its forbidden characters replaced, falls back to
 * a fixed text when it holds nothing usable, and is cut to a UTF-8 byte budget between graphemes.
 * The folder is the first standard location that exists and is not the home folder.
 */
#include "app/info_window/save_target.h"

#include "app/texts/saving_texts.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace velluno {

namespace {

// Lookups walk the table in order and return the first match; no media type is listed under two
// extensions, so the order does not change the result.
struct TypedExtension {
    const char* extension;
    std::array<const char*, 4> content_types; // null past the last
};

constexpr std::array kExtensions{
    TypedExtension{".m4a", {"audio/mp4", "audio/x-m4a", "audio/m4a", "audio/aac"}},
    TypedExtension{".mp3", {"audio/mpeg", "audio/mp3", "audio/x-mpeg", nullptr}},
    TypedExtension{".mp4", {"video/mp4", nullptr, nullptr, nullptr}},
    TypedExtension{".wav", {"audio/wav", "audio/x-wav", "audio/wave", "audio/vnd.wave"}},
    TypedExtension{".ogg", {"audio/ogg", "application/ogg", "audio/vorbis", nullptr}},
};

// Reserved on one of the file systems a recording may be saved to (FAT and
// NTFS on a stick or a shared disk), beside the control characters.
constexpr auto kReservedCharacters = u"/\\:*?\"<>|";
constexpr QChar kReplacement = u'_';

// The media type of a Content-Type, without its parameters, in lower case.
QString media_type(std::string_view content_type) {
    // The size is passed explicitly because a string_view need not end in a null character.
    const QString type =
        QString::fromUtf8(content_type.data(), static_cast<qsizetype>(content_type.size()));
    // For example, "Audio/MPEG; charset=x" becomes "audio/mpeg".
    return type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

QString extension_of_type(const QString& type) {
    for (const TypedExtension& typed : kExtensions) {
        for (const char* content_type : typed.content_types) {
            if (content_type != nullptr && type == QLatin1String(content_type)) {
                return QString::fromLatin1(typed.extension);
            }
        }
    }
    // Empty when no entry names the type; this includes an empty Content-Type.
    return {};
}

QString extension_of_name(const QString& name) {
    // Lower case lets "SONG.MP3" match ".mp3"; only the path is checked, not a query string.
    const QString lower = name.toLower();
    for (const TypedExtension& typed : kExtensions) {
        if (lower.endsWith(QLatin1String(typed.extension))) {
            return QString::fromLatin1(typed.extension);
        }
    }
    return {};
}

bool cannot_stand_in_name(QChar character) {
    return character.category() == QChar::Other_Control ||
           QStringView(kReservedCharacters).contains(character);
}

QString with_characters_replaced(QString name) {
    for (QChar& character : name) {
        if (cannot_stand_in_name(character)) {
            character = kReplacement;
        }
    }
    // Trimming comes after replacement, so a name made only of spaces ends up empty.
    return name.trimmed();
}

bool is_dots_only(const QString& name) {
    // all_of is true on an empty name, so an empty name also takes the fallback.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'.'; });
}

// The longest start of `name` of at most `bytes` bytes of UTF-8 that ends
// between two characters as the user sees them.
QString cut_to_bytes(const QString& name, qsizetype bytes) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    qsizetype cut_bytes = 0;
    // Each step adds the UTF-8 size of the grapheme just passed, so a cut never splits a character
    // the user sees.
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary()) {
        cut_bytes += QStringView(name).sliced(cut, at - cut).toUtf8().size();
        // Example: with a budget of 3 and "日本", where each character is 3 bytes, the first
        // boundary totals 3 and is kept, and the second totals 6 and stops the loop, giving "日". A
        // budget of zero or less keeps nothing.
        if (cut_bytes > bytes) {
            break;
        }
        cut = at;
    }
    return name.first(cut);
}

bool is_folder(const QString& path) {
    // The empty check comes first because QDir("") stands for the current directory, which exists.
    return !path.isEmpty() && QDir(path).exists();
}

} // namespace

QString recording_extension(const QUrl& address, std::string_view content_type) {
    const QString of_name = extension_of_name(address.path());
    // The address's own name wins over the Content-Type.
    return of_name.isEmpty() ? extension_of_type(media_type(content_type)) : of_name;
}

QString suggested_file_name(const QString& song_name, const QString& extension) {
    QString name = with_characters_replaced(song_name);
    if (is_dots_only(name)) {
        name = QString::fromUtf8(saving_texts::kUnnamedRecording);
    }
    // The extension's bytes come off the budget, so ".m4a" leaves 196 bytes for the name.
    return cut_to_bytes(name, kMaxSuggestedNameBytes - extension.toUtf8().size()) + extension;
}

QString starting_folder() {
    for (const auto location : {QStandardPaths::MusicLocation, QStandardPaths::DownloadLocation}) {
        QString folder = QStandardPaths::writableLocation(location);
        // A location that is missing, or that is just the home folder, is skipped so that the next
        // one is tried.
        if (is_folder(folder) && folder != QDir::homePath()) {
            return folder;
        }
    }
    return QDir::homePath();
}

} // namespace velluno
