#pragma once

#include <string>
#include <vector>

namespace velluno::demo {

// Sample data the service answers with. Texts are UTF-8 exactly as they stand
// in the service's JSON answers (JSON escapes such as \" or \n included).
struct SampleComment {
    std::string uid;
    std::string nick;
    std::string content;
};

struct SampleSong {
    std::string shareid;
    std::string title;
    std::string introduction;
    std::vector<SampleComment> comments;
    // The play count before the first detail request; every request adds one.
    int play_num = 0;
    // The recording served for the song: empty for a tune of its own, a WAV
    // file made on request; otherwise the name of a tone recording made at
    // build time ("tones.mp3"). A lost recording keeps its address, which
    // answers 404.
    std::string recording_file{};
    bool recording_lost = false;
    // When above 0, the recording is instead a plain tone of this many
    // seconds, a WAV file made on request.
    int recording_seconds = 0;
};

struct SampleSinger {
    std::string uid;
    std::string nickname;
    int age = 0;
    int level = 0;
    std::string level_name;
    int followers = 0;
    int following = 0;
    std::vector<SampleSong> songs;
    // Every song on the first page of the homepage answer, whatever page size
    // the request asks for.
    bool whole_list_on_first_page = false;
};

// Singers with 19, 9, 8, 3 and 0 songs, in this order, then the singer of
// the recording formats (format_samples.h).
const std::vector<SampleSinger>& sample_singers();

} // namespace velluno::demo
