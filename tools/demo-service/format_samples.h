#pragma once

#include "tools/demo-service/sample_singers.h"

#include <string_view>

namespace velluno::demo {

// The singer whose songs are the recording formats a karaoke service serves,
// one song each, so that a newcomer can hear every format the program reads:
// AAC in MP4 (.m4a), MP3, the sound of an MPEG-4 video (.mp4), Ogg Vorbis and
// WAV, tones made at build time; the last song's recording is lost (404).
inline constexpr std::string_view kFormatSingerUid = "e4c8a2f6d0b97531";
SampleSinger format_singer();

} // namespace velluno::demo
