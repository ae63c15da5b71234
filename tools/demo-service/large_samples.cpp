/*
 * Builds the large singers lazily. large_singer matches a uid against four constants and builds
 * that singer once into a function-local static, whose address stays valid for the rest of the
 * program. large_singer_of_song maps a shareid back to its singer through the uid-and-separator
 * prefix that numbered_song gives every shareid.
 */
#include "tools/demo-service/large_samples.h"

#include <array>
#include <string>

namespace velluno::demo {

namespace {

constexpr int kThousand = 1000;
constexpr int kTenThousand = 10000;
// A shareid is the singer's uid, this separator and the song's number.
constexpr std::string_view kShareidSeparator = "s";

constexpr std::array<std::string_view, 6> kTitles = {
    "稻香", "夜曲", R"(翻唱 \"晴天\")", "后来", "小幸运", "平凡之路",
};
// Raw strings keep \n as a backslash and an n, not as a newline.
constexpr std::array<std::string_view, 4> kCommentTexts = {
    "好听[em]e100[/em]",
    "声音好温柔，循环了一下午",
    R"(第一句就被圈粉了\n已关注)",
    "副歌那里太有感觉了[em]e113[/em][em]e100[/em]",
};
constexpr std::string_view kListenerUid = "3c7e0a91f2b84d16";
constexpr std::string_view kListenerNick = "听风的人";
// Each comment of the large answer repeats this line until it is about 2 KiB.
constexpr std::string_view kLongCommentPart = R"(这一段唱得真好，反复听了很多遍[em]e100[/em]\n)";
constexpr std::size_t kLongCommentBytes = 2048;

SampleSinger singer_named(std::string_view uid, std::string_view nickname) {
    SampleSinger singer;
    singer.uid = uid;
    singer.nickname = nickname;
    singer.age = 20;
    singer.level = 3;
    singer.level_name = "歌坛新星";
    singer.whole_list_on_first_page = true;
    return singer;
}

SampleSong numbered_song(std::string_view uid, int number) {
    SampleSong song;
    // For example, uid "bulksongs1000" and number 7 give "bulksongs1000s7".
    song.shareid = std::string(uid) + std::string(kShareidSeparator) + std::to_string(number);
    // Titles cycle through the six: number 7 takes index 1, and number 6 takes index 0.
    song.title = kTitles[static_cast<std::size_t>(number) % kTitles.size()];
    song.introduction = "第" + std::to_string(number) + "首";
    song.play_num = number;
    return song;
}

SampleSinger many_songs(std::string_view uid, int count) {
    SampleSinger singer = singer_named(uid, "歌很多的人");
    for (int number = 1; number <= count; ++number) {
        singer.songs.push_back(numbered_song(uid, number));
    }
    return singer;
}

SampleComment listener_comment(std::string content) {
    return {std::string(kListenerUid), std::string(kListenerNick), std::move(content)};
}

SampleSong song_with_many_comments(std::string_view uid) {
    SampleSong song = numbered_song(uid, 1);
    // Comment texts cycle through the four: comment 5 takes index 1.
    for (int i = 0; i < kManyComments; ++i) {
        song.comments.push_back(listener_comment(
            std::string(kCommentTexts[static_cast<std::size_t>(i) % kCommentTexts.size()])));
    }
    return song;
}

SampleSong song_with_large_answer(std::string_view uid) {
    // Numbered 2, so its shareid differs from that of the many-comments song, which is numbered 1.
    SampleSong song = numbered_song(uid, 2);
    std::string long_comment;
    // Grows by whole parts, so the comment ends at or just above 2048 bytes and is never cut
    // mid-character.
    while (long_comment.size() < kLongCommentBytes) {
        long_comment += kLongCommentPart;
    }
    // Adds comments until their combined length reaches kLargeAnswerBytes: with comments of L
    // bytes, the count is 32 MiB divided by L, rounded up.
    for (std::size_t answer = 0; answer < kLargeAnswerBytes; answer += long_comment.size()) {
        song.comments.push_back(listener_comment(long_comment));
    }
    return song;
}

SampleSinger large_threads(std::string_view uid) {
    SampleSinger singer = singer_named(uid, "评论很多的人");
    singer.songs.push_back(song_with_many_comments(uid));
    singer.songs.push_back(song_with_large_answer(uid));
    return singer;
}

SampleSinger long_recording(std::string_view uid) {
    SampleSinger singer = singer_named(uid, "唱得很长的人");
    SampleSong song = numbered_song(uid, 1);
    song.recording_seconds = kLongRecordingSeconds;
    singer.songs.push_back(std::move(song));
    return singer;
}

} // namespace

const SampleSinger* large_singer(std::string_view uid) {
    if (uid == kThousandSongsUid) {
        // C++ runs this initialization only once, even when the first calls come at the same time;
        // later calls return the same address.
        static const SampleSinger singer = many_songs(kThousandSongsUid, kThousand);
        return &singer;
    }
    if (uid == kTenThousandSongsUid) {
        static const SampleSinger singer = many_songs(kTenThousandSongsUid, kTenThousand);
        return &singer;
    }
    if (uid == kLargeThreadsUid) {
        static const SampleSinger singer = large_threads(kLargeThreadsUid);
        return &singer;
    }
    if (uid == kLongRecordingUid) {
        static const SampleSinger singer = long_recording(kLongRecordingUid);
        return &singer;
    }
    // Returns nullptr without building anything.
    return nullptr;
}

const SampleSinger* large_singer_of_song(std::string_view shareid) {
    // The separator in each prefix keeps "bulksongs10000s5" from matching "bulksongs1000s", since
    // the two differ at the fourteenth character.
    for (const std::string_view uid :
         {kTenThousandSongsUid, kThousandSongsUid, kLargeThreadsUid, kLongRecordingUid}) {
        const std::string prefix = std::string(uid) + std::string(kShareidSeparator);
        if (shareid.starts_with(prefix)) {
            return large_singer(uid);
        }
    }
    return nullptr;
}

} // namespace velluno::demo
