/*
 * Tells a recording's format from its first bytes and fetches a whole recording into memory.
 * recording_format_of tries the signatures in turn and returns the first that matches.
 * fetch_recording either moves the fetched bytes out or wraps the exchange's failure.
 */
#include "app/reading/recording_fetch.h"

#include "net/fetch_url_bytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace velluno {

namespace {

constexpr std::string_view kMp4Box = "ftyp";
constexpr std::size_t kMp4BoxAt = 4;
constexpr std::string_view kId3Tag = "ID3";
constexpr std::string_view kOggPage = "OggS";
constexpr std::string_view kRiff = "RIFF";
constexpr std::string_view kWave = "WAVE";
constexpr std::size_t kWaveAt = 8;
constexpr unsigned char kFrameSyncHigh = 0xFF;
constexpr unsigned char kFrameSyncLow = 0xE0;
// Layer bits of an MPEG audio frame header that say layer 3.
constexpr unsigned char kLayerMask = 0x06;
constexpr unsigned char kLayer3 = 0x02;

// False when the bytes are too short to hold the mark, so short or empty input comes out as
// unknown. Bytes are compared as unsigned values.
bool has_at(const Bytes& bytes, std::size_t at, std::string_view mark) {
    return bytes.size() >= at + mark.size() &&
           std::equal(mark.begin(), mark.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char wanted, unsigned char seen) {
                          return static_cast<unsigned char>(wanted) == seen;
                      });
}

// Example: 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0 (frame sync) and 0xFB & 0x06 is 0x02 (layer
// 3).
bool starts_with_mp3_frame(const Bytes& bytes) {
    return bytes.size() >= 2 && bytes[0] == kFrameSyncHigh &&
           (bytes[1] & kFrameSyncLow) == kFrameSyncLow && (bytes[1] & kLayerMask) == kLayer3;
}

} // namespace

RecordingFormat recording_format_of(const Bytes& recording) {
    if (has_at(recording, kMp4BoxAt, kMp4Box)) {
        return RecordingFormat::mp4;
    }
    if (has_at(recording, 0, kId3Tag) || starts_with_mp3_frame(recording)) {
        return RecordingFormat::mp3;
    }
    if (has_at(recording, 0, kOggPage)) {
        return RecordingFormat::ogg_vorbis;
    }
    if (has_at(recording, 0, kRiff) && has_at(recording, kWaveAt, kWave)) {
        return RecordingFormat::wav;
    }
    return RecordingFormat::unknown;
}

RecordingFetch fetch_recording(std::string_view address, std::stop_token cancel) {
    ExchangeOutcome<Bytes> outcome = fetch_url_bytes_outcome(address, std::move(cancel));
    // On failure the recording is left empty, and only the failure is handed on.
    if (outcome.failure) {
        return {.recording = {}, .failure = FetchFailure{std::move(*outcome.failure)}};
    }
    return {.recording = std::move(outcome.answer), .failure = std::nullopt};
}

} // namespace velluno
