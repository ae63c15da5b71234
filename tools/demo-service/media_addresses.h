#pragma once

#include "tools/demo-service/sample_singers.h"

#include <optional>
#include <string>
#include <string_view>

namespace velluno::demo {

inline constexpr std::string_view kAvatarPath = "/pictures/avatar/";
inline constexpr std::string_view kCoverPath = "/pictures/cover/";
inline constexpr std::string_view kRecordingPath = "/recordings/";

enum class PictureFormat { png, jpeg };

// Odd places get JPEG, even ones PNG, so the program meets both formats.
PictureFormat picture_format_for(int number);

// The origin of the pictures and recordings ("http://127.0.0.1:<port>") of
// a service on `host`.
std::string http_origin(std::string_view host);

// Addresses under `origin` ("scheme://host[:port]").
std::string avatar_address(std::string_view origin, std::string_view uid, PictureFormat format);
std::string cover_address(std::string_view origin, std::string_view shareid, PictureFormat format);
std::string recording_address(std::string_view origin, const SampleSong& song);

// The extension of the song's recording: ".wav" for a tune of its own, else
// that of its tone recording (".mp3", ...).
std::string recording_extension(const SampleSong& song);

// A picture's file name ("<id>.png" or "<id>.jpg") split into id and format.
struct PictureName {
    std::string id;
    PictureFormat format;
};
std::optional<PictureName> parse_picture_name(std::string_view name);

// A recording's file name "<shareid>.<extension>" split at its last dot.
struct RecordingName {
    std::string shareid;
    std::string extension; // with its dot: ".wav"
};
std::optional<RecordingName> parse_recording_name(std::string_view name);

} // namespace velluno::demo
