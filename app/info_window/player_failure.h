#pragma once

#include "app/reading/answer_checks.h"
#include "app/reading/recording_fetch.h"
#include "net/exchange_failure.h"

#include <QString>

#include <variant>

namespace velluno {

// The recording came, and no decoder that GStreamer has reads its format.
struct NoDecoder {
    RecordingFormat format = RecordingFormat::unknown;
};
// The machine has no sound device to play on.
struct NoSoundDevice {};
// The song's answer names no recording.
struct NoRecording {};
// The song's answer names a recording that is not an http(s) address.
struct NotWebAddress {};

// Why a recording does not play: its exchange failed (not found, host
// unreachable, no secure connection, cut off mid-way, ...), what came could
// not be read, or one of the above.
using PlayerFailure = std::variant<ExchangeFailure, AnswerFailure, NoDecoder, NoSoundDevice,
                                   NoRecording, NotWebAddress>;

// The failure of the recording's fetch, as a PlayerFailure.
PlayerFailure player_failure_of(const FetchFailure& failure);

// 播放状态's sentence for the failure: "播放失败：…".
QString player_failure_text(const PlayerFailure& failure);

} // namespace velluno
