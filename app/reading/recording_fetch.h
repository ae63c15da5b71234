#pragma once

#include "app/reading/answer_checks.h"
#include "text/text_types.h"

#include <optional>
#include <stop_token>
#include <string_view>

namespace velluno {

// The formats a karaoke service serves its recordings in, as their first
// bytes tell them apart.
enum class RecordingFormat {
    mp4,        // AAC sound in MP4 (.m4a), or an MP4 video with AAC sound
    mp3,        // MPEG layer 3, with or without an ID3 tag in front
    ogg_vorbis, // Vorbis in Ogg
    wav,        // PCM in a RIFF WAVE file
    unknown,
};

RecordingFormat recording_format_of(const Bytes& recording);

// A whole recording, fetched for playing from memory when the player cannot
// stream it (a server that refuses range requests), or the failure that says
// why the player could not reach it.
struct RecordingFetch {
    Bytes recording;
    std::optional<FetchFailure> failure;
};

// The recording at `address`, within the transfer bounds; runs on a worker.
RecordingFetch fetch_recording(std::string_view address, std::stop_token cancel);

} // namespace velluno
