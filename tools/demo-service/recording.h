#pragma once

#include <string>
#include <string_view>

namespace velluno::demo {

// A recording of a few seconds for the song: a WAV file (16-bit mono PCM)
// holding a short tune of its own, so different songs sound different.
std::string recording_wav(std::string_view shareid);

// The bytes of the tone recording `file` ("tones.mp3") made at build time and
// built into the service; empty text when there is none.
std::string tone_recording(std::string_view file);

// A plain 440 Hz tone of `seconds`, in the same WAV format as the tunes.
std::string tone_wav(int seconds);

} // namespace velluno::demo
