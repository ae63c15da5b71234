#pragma once

#include "tools/demo-service/sample_singers.h"

#include <string_view>

namespace velluno::demo {

// Singers with very large answers, for measuring the program on them. They
// are not listed with the sample singers, and each one is made only when a
// request first names it. Their homepage answers hold every song on the first
// page, whatever page size the request asks for, as a service that ignores the
// size would.
inline constexpr std::string_view kThousandSongsUid = "bulksongs1000";
inline constexpr std::string_view kTenThousandSongsUid = "bulksongs10000";
// Two songs: the first with 50,000 short comments, the second with a
// song-detail answer of about 32 MiB.
inline constexpr std::string_view kLargeThreadsUid = "bulkcomments";
inline constexpr int kManyComments = 50000;
inline constexpr std::size_t kLargeAnswerBytes = std::size_t{32} << 20;
// One song whose recording is a plain tone of ten minutes, a WAV file made on
// request (about 25 MiB).
inline constexpr std::string_view kLongRecordingUid = "bulklongrecording";
inline constexpr int kLongRecordingSeconds = 600;

// The large singer with `uid`; nullptr for any other uid.
const SampleSinger* large_singer(std::string_view uid);

// The large singer one of whose songs has `shareid`; nullptr when none has.
const SampleSinger* large_singer_of_song(std::string_view shareid);

} // namespace velluno::demo
