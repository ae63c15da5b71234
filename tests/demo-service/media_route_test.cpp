#include "tests/demo-service/service_test.h"
#include "text/charset.h"
#include "text/replace_pairs.h"
#include "text/text_between.h"
#include "tools/demo-service/format_samples.h"
#include "tools/demo-service/sample_lookup.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace velluno::demo {
namespace {

constexpr std::string_view kPngType = "image/png";
constexpr std::string_view kJpegType = "image/jpeg";
constexpr std::string_view kPngMagic = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegMagic = "\xFF\xD8\xFF";
constexpr std::size_t kWavHeaderSize = 44;

class MediaRouteTest : public ServiceTest {
protected:
    std::string avatar_path(const SampleSinger& singer) {
        const Text profile = unwrapped_homepage(body_of(homepage_path(singer.uid, 1)));
        return path_of(text_between(profile, "head_img_url\":\"", "\""));
    }
    Text song_value(const SampleSong& song, const char* left) {
        return text_between(utf8_to_local(body_of(song_detail_path(song.shareid))), left, "\",");
    }
    std::string cover_path(const SampleSong& song) {
        return path_of(song_value(song, "\"cover\":\""));
    }
    std::string recording_path(const SampleSong& song) {
        return path_of(replace_pairs(song_value(song, "\"playurl\":\""), "\\/", "/"));
    }

    // Fetches a picture, checks that it decodes as the type its header names,
    // and returns that type.
    std::string fetch_picture(const std::string& path, std::set<std::string>& seen) {
        const httplib::Result result = get(path);
        EXPECT_TRUE(result) << path;
        if (!result) {
            return {};
        }
        EXPECT_EQ(result->status, 200) << path;
        std::string type = result->get_header_value("Content-Type");
        const std::string_view magic = type == kPngType ? kPngMagic : kJpegMagic;
        EXPECT_TRUE(result->body.starts_with(magic)) << path << " served as " << type;
        QImage image;
        EXPECT_TRUE(image.loadFromData(QByteArray::fromStdString(result->body))) << path;
        EXPECT_TRUE(seen.insert(result->body).second) << path << " looks like another picture";
        return type;
    }
};

std::uint32_t little_endian(const std::string& bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

TEST_F(MediaRouteTest, AvatarsAndCoversDecodeAndDifferInBothFormats) {
    std::set<std::string> pictures;
    std::set<std::string> types;
    for (const SampleSinger& singer : sample_singers()) {
        SCOPED_TRACE(singer.uid);
        types.insert(fetch_picture(avatar_path(singer), pictures));
        for (const SampleSong& song : singer.songs) {
            types.insert(fetch_picture(cover_path(song), pictures));
        }
    }
    EXPECT_EQ(types, (std::set<std::string>{std::string(kPngType), std::string(kJpegType)}));
}

TEST_F(MediaRouteTest, RecordingsArePlayableWavesOfAFewSeconds) {
    std::set<std::string> recordings;
    for (const SampleSong& song : sample_singers()[2].songs) {
        SCOPED_TRACE(song.shareid);
        const httplib::Result result = get(recording_path(song));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        const std::string& wav = result->body;
        ASSERT_GT(wav.size(), kWavHeaderSize);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(little_endian(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(little_endian(wav, 20, 2), 1u) << "PCM";
        const std::uint32_t channels = little_endian(wav, 22, 2);
        const std::uint32_t rate = little_endian(wav, 24, 4);
        const std::uint32_t bits = little_endian(wav, 34, 2);
        EXPECT_EQ(little_endian(wav, 28, 4), rate * channels * bits / 8) << "byte rate";
        EXPECT_EQ(wav.substr(36, 4), "data");
        const std::uint32_t data_size = little_endian(wav, 40, 4);
        EXPECT_EQ(data_size, wav.size() - kWavHeaderSize);
        const std::uint32_t byte_rate = rate * channels * bits / 8;
        const double seconds = static_cast<double>(data_size) / byte_rate;
        EXPECT_GE(seconds, 1.0);
        EXPECT_LE(seconds, 10.0);
        EXPECT_TRUE(recordings.insert(wav).second) << "each song has a tune of its own";
    }
}

// What a player needs to tell each format by its first bytes.
struct ToneFormat {
    std::string shareid;
    std::string extension;
    std::string content_type;
    std::size_t magic_offset;
    std::string magic;
};

const std::vector<ToneFormat>& tone_formats() {
    static const std::vector<ToneFormat> formats{
        {"tonesm4a", ".m4a", "audio/mp4", 4, "ftyp"}, {"tonesmp3", ".mp3", "audio/mpeg", 0, "ID3"},
        {"tonesmp4", ".mp4", "video/mp4", 4, "ftyp"}, {"tonesogg", ".ogg", "audio/ogg", 0, "OggS"},
        {"toneswav", ".wav", "audio/wav", 0, "RIFF"},
    };
    return formats;
}

const SampleSong& format_song(const std::string& shareid) {
    return *find_song(shareid)->song;
}

// The format singer's songs are listed with the samples, each recording in
// its own format, whole, with the headers a web server sends for a file.
TEST_F(MediaRouteTest, FormatSamplesServeTheirToneRecordings) {
    ASSERT_TRUE(find_singer(kFormatSingerUid));
    std::set<std::string> recordings;
    for (const ToneFormat& format : tone_formats()) {
        SCOPED_TRACE(format.shareid);
        const std::string path = recording_path(format_song(format.shareid));
        EXPECT_TRUE(path.ends_with(format.extension)) << path;
        const httplib::Result result = get(path);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), format.content_type);
        EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(result->body.size()));
        EXPECT_EQ(result->get_header_value("Accept-Ranges"), "bytes");
        ASSERT_GT(result->body.size(), format.magic_offset + format.magic.size());
        EXPECT_EQ(result->body.substr(format.magic_offset, format.magic.size()), format.magic);
        EXPECT_TRUE(recordings.insert(result->body).second) << "each format has a file of its own";
    }
}

struct RangeCase {
    std::string name;
    std::string range; // "{end}" stands for the recording's length
    int status;
    std::string content_range; // with "{size}" for the length
    std::size_t first;         // what the body holds, when it is a part
    std::size_t length;
};

std::string with_size(std::string text, std::size_t size) {
    for (const std::string_view mark : {"{size}", "{end}"}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) {
            text.replace(at, mark.size(), std::to_string(size));
        }
    }
    return text;
}

// Range requests, which the players' readers of MP4 and Ogg need to seek.
TEST_F(MediaRouteTest, FormatSamplesAnswerRangeRequests) {
    const std::vector<RangeCase> cases{
        {"a middle part", "bytes=100-199", 206, "bytes 100-199/{size}", 100, 100},
        {"from an offset to the end", "bytes=1000-", 206, "", 1000, 0},
        {"the last bytes", "bytes=-10", 206, "", 0, 10},
        {"beyond the end", "bytes={end}-", 416, "bytes */{size}", 0, 0},
        {"far beyond the end", "bytes={end}-99999999", 416, "bytes */{size}", 0, 0},
    };
    for (const ToneFormat& format : tone_formats()) {
        const std::string path = recording_path(format_song(format.shareid));
        const httplib::Result whole = get(path);
        ASSERT_TRUE(whole);
        const std::string& bytes = whole->body;
        const std::size_t size = bytes.size();
        for (const RangeCase& c : cases) {
            SCOPED_TRACE(format.shareid + ": " + c.name);
            const httplib::Result result =
                m_client->Get(path, {{"Range", with_size(c.range, size)}});
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, c.status);
            if (c.status == 416) {
                EXPECT_EQ(result->get_header_value("Content-Range"),
                          with_size(c.content_range, size));
                EXPECT_TRUE(result->body.empty());
                continue;
            }
            const std::size_t first = c.range.starts_with("bytes=-") ? size - c.length : c.first;
            const std::size_t length = c.length == 0 ? size - first : c.length;
            const std::string content_range =
                c.content_range.empty() ? "bytes " + std::to_string(first) + "-" +
                                              std::to_string(first + length - 1) + "/{size}"
                                        : c.content_range;
            EXPECT_EQ(result->get_header_value("Content-Range"), with_size(content_range, size));
            EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(length));
            EXPECT_EQ(result->body, bytes.substr(first, length));
        }
    }
}

// The lost recording's address is in the answer like any other, and not found.
TEST_F(MediaRouteTest, LostRecordingIsNotFound) {
    const std::string path = recording_path(format_song("toneslost"));
    ASSERT_FALSE(path.empty());
    const httplib::Result result = get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

TEST_F(MediaRouteTest, SharePageNamesTheSongAndItsSinger) {
    for (const SampleSinger& singer : sample_singers()) {
        for (const SampleSong& song : singer.songs) {
            SCOPED_TRACE(song.shareid);
            const httplib::Result result = get("/play.html?s=" + song.shareid);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200);
            EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
            // The only escape in the sample titles is \", which HTML writes as &quot;.
            const std::string title = replace_pairs(song.title, "\\\"", "&quot;");
            EXPECT_NE(result->body.find("<h1>" + title + "</h1>"), std::string::npos);
            EXPECT_NE(result->body.find(singer.nickname), std::string::npos);
        }
    }
}

TEST_F(MediaRouteTest, UnknownPathsAndIdsGetNotFound) {
    const SampleSinger& singer = sample_singers().front();
    const SampleSong& song = singer.songs.front();
    const std::vector<std::string> paths = {
        "/",
        "/fcgi-bin/kg_ugc_get_homepage/extra",
        "/fcgi-bin/other",
        "/play.html",
        "/play.html?s=nosuchsong",
        "/playXhtml?s=" + song.shareid,
        "/pictures/avatar/nosuchsinger.png",
        "/pictures/avatar/" + singer.uid + ".gif",
        "/pictures/avatar/" + singer.uid,
        "/pictures/avatar/.png",
        "/pictures/cover/" + song.shareid + ".bmp",
        "/pictures/cover/" + singer.uid + ".png",
        "/recordings/nosuchsong.wav",
        "/recordings/" + song.shareid + ".mp3",
        "/recordings/" + song.shareid + ".wav/more",
        "/recordings/" + song.shareid,
        "/recordings/tonesmp3.wav",
        "/recordings/tonesmp3.m4a",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const httplib::Result result = get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
}

} // namespace
} // namespace velluno::demo
