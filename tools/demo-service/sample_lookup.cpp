/*
 * Looks up singers by uid and songs by shareid, first in sample_singers and then in the large
 * samples. Each result pairs pointers into those lists with a 1-based position.
 */
#include "tools/demo-service/sample_lookup.h"

#include "tools/demo-service/large_samples.h"

namespace velluno::demo {

std::optional<SingerEntry> find_singer(std::string_view uid) {
    const std::vector<SampleSinger>& singers = sample_singers();
    for (size_t i = 0; i < singers.size(); ++i) {
        if (singers[i].uid == uid) {
            return SingerEntry{&singers[i], static_cast<int>(i) + 1};
        }
    }
    if (const SampleSinger* large = large_singer(uid)) {
        // A large singer is numbered one past the last sample singer.
        return SingerEntry{large, static_cast<int>(singers.size()) + 1};
    }
    return std::nullopt;
}

namespace {

std::optional<SongEntry> find_song_of(const SampleSinger& singer, std::string_view shareid) {
    for (size_t i = 0; i < singer.songs.size(); ++i) {
        if (singer.songs[i].shareid == shareid) {
            // Songs are numbered from 1 in list order.
            return SongEntry{&singer, &singer.songs[i], static_cast<int>(i) + 1};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<SongEntry> find_song(std::string_view shareid) {
    for (const SampleSinger& singer : sample_singers()) {
        if (std::optional<SongEntry> song = find_song_of(singer, shareid)) {
            return song;
        }
    }
    const SampleSinger* large = large_singer_of_song(shareid);
    // large_singer_of_song gives only the singer; the song itself is found by scanning that
    // singer's list.
    return large == nullptr ? std::nullopt : find_song_of(*large, shareid);
}

} // namespace velluno::demo
