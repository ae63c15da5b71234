/*
 * Builds the addresses under which the service publishes avatars, covers and recordings, and
 * parses the file names at the end of those addresses back into an id plus a format or extension.
 * Each address is the origin, a fixed directory, an id and an extension joined with no separators.
 * So parse_picture_name and parse_recording_name invert avatar_address, cover_address and
 * recording_address on the last path segment.
 */
#include "tools/demo-service/media_addresses.h"

namespace velluno::demo {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kJpegExtension = ".jpg";
constexpr std::string_view kTuneExtension = ".wav";

std::string_view extension_of(PictureFormat format) {
    // Only png gets ".png"; the other format gets ".jpg".
    return format == PictureFormat::png ? kPngExtension : kJpegExtension;
}

std::string address(std::string_view origin, std::string_view path, std::string_view id,
                    std::string_view extension) {
    return std::string(origin) + std::string(path) + std::string(id) + std::string(extension);
}

// The part of `name` before `extension`, when it ends with it and is not empty.
std::optional<std::string> id_before(std::string_view name, std::string_view extension) {
    // Requiring the name to be longer than the extension rejects a bare ".png", which would give
    // an empty id.
    if (name.size() <= extension.size() || !name.ends_with(extension)) {
        return std::nullopt;
    }
    return std::string(name.substr(0, name.size() - extension.size()));
}

} // namespace

PictureFormat picture_format_for(int number) {
    // For example, 3 % 2 == 1 gives JPEG and 4 gives PNG.
    return number % 2 == 1 ? PictureFormat::jpeg : PictureFormat::png;
}

std::string http_origin(std::string_view host) {
    return std::string(kScheme) + std::string(host);
}

std::string avatar_address(std::string_view origin, std::string_view uid, PictureFormat format) {
    return address(origin, kAvatarPath, uid, extension_of(format));
}

std::string cover_address(std::string_view origin, std::string_view shareid, PictureFormat format) {
    return address(origin, kCoverPath, shareid, extension_of(format));
}

std::string recording_extension(const SampleSong& song) {
    const std::size_t dot = song.recording_file.rfind('.');
    // Takes everything from the last dot, dot included, so "tones.mp3" gives ".mp3". An empty file
    // name has no dot and so gets ".wav".
    return dot == std::string::npos ? std::string(kTuneExtension) : song.recording_file.substr(dot);
}

std::string recording_address(std::string_view origin, const SampleSong& song) {
    return address(origin, kRecordingPath, song.shareid, recording_extension(song));
}

std::optional<PictureName> parse_picture_name(std::string_view name) {
    // PNG is tried before JPEG. The two extensions differ, so at most one can match.
    for (const PictureFormat format : {PictureFormat::png, PictureFormat::jpeg}) {
        if (std::optional<std::string> id = id_before(name, extension_of(format))) {
            return PictureName{std::move(*id), format};
        }
    }
    return std::nullopt;
}

std::optional<RecordingName> parse_recording_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 would leave an empty shareid, so it is rejected. "abc.wav" splits into
    // "abc" and ".wav".
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return RecordingName{std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

} // namespace velluno::demo
