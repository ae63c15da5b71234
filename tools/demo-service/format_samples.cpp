/*
 * Builds the format singer from a fixed table. Each row becomes a song through format_song, which
 * gives every song the same listener comment and play count. The lost song is made the same way,
 * then flagged and appended last.
 */
#include "tools/demo-service/format_samples.h"

#include <array>

namespace velluno::demo {

namespace {

struct FormatSample {
    std::string_view shareid;
    std::string_view title;
    std::string_view introduction;
    std::string_view recording_file;
};

constexpr std::string_view kNickname = "试音台";
constexpr std::string_view kLevelName = "初露锋芒";
constexpr int kAge = 25;
constexpr int kLevel = 3;
constexpr int kFollowers = 64;
constexpr int kFollowing = 5;
constexpr int kPlayNum = 42;
constexpr std::string_view kListenerUid = "3c7e0a91f2b84d16";
constexpr std::string_view kListenerNick = "听风的人";
constexpr std::string_view kListenerComment = "每种格式都能听到[em]e100[/em]";

constexpr std::array kFormats = {
    FormatSample{"tonesm4a", "试音：AAC（.m4a）", "三秒的 440 Hz 音，MP4 里的 AAC", "tones.m4a"},
    FormatSample{"tonesmp3", "试音：MP3", "三秒的 440 Hz 音，带 ID3 标签的 MP3", "tones.mp3"},
    FormatSample{"tonesmp4", "试音：MP4 视频", "三秒的测试画面和 440 Hz 音，只听声音", "tones.mp4"},
    FormatSample{"tonesogg", "试音：Ogg Vorbis", "三秒的 440 Hz 音，Ogg 里的 Vorbis", "tones.ogg"},
    FormatSample{"toneswav", "试音：WAV", "三秒的 440 Hz 音，16 位 PCM", "tones.wav"},
};
// Names the same file as the first row of kFormats; only the recording_lost flag set in
// format_singer tells it apart.
constexpr FormatSample kLost{"toneslost", "试音：录音丢失了", "服务找不到这首歌的录音（404）",
                             "tones.m4a"};

SampleSong format_song(const FormatSample& sample) {
    SampleSong song;
    song.shareid = sample.shareid;
    song.title = sample.title;
    song.introduction = sample.introduction;
    song.comments.push_back(SampleComment{std::string(kListenerUid), std::string(kListenerNick),
                                          std::string(kListenerComment)});
    song.play_num = kPlayNum;
    song.recording_file = sample.recording_file;
    return song;
}

} // namespace

SampleSinger format_singer() {
    // Positional aggregate initialization, so the values must stay in SampleSinger's member order;
    // the songs are appended below.
    SampleSinger singer{std::string(kFormatSingerUid),
                        std::string(kNickname),
                        kAge,
                        kLevel,
                        std::string(kLevelName),
                        kFollowers,
                        kFollowing,
                        {}};
    // Songs keep the order of kFormats, so a new row adds a song before the lost one.
    for (const FormatSample& sample : kFormats) {
        singer.songs.push_back(format_song(sample));
    }
    // format_song does not set recording_lost, so it is set here on the copy made from kLost.
    SampleSong lost = format_song(kLost);
    lost.recording_lost = true;
    singer.songs.push_back(std::move(lost));
    return singer;
}

} // namespace velluno::demo
