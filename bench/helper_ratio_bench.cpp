// Each helper next to its raw library on the same 1 MiB input, in one run, so
// that the ratios in docs/performance.md come from side-by-side figures.
#include "app/reading/song_comments.h"
#include "text/charset.h"
#include "text/json_document.h"
#include "text/regex_object.h"
#include "text/replace_pairs.h"
#include "text/text_between.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The width must be defined before the header is included so that the 8-bit names such as
// pcre2_compile are declared.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace velluno {
namespace {

constexpr std::size_t kMebibyte = 1024 * 1024;
// Blocks up to this size come from the heap (see main).
constexpr int kLargestHeapBlock = 64 * 1024 * 1024;
// Group 1 is a comment's content and group 2 its nick. The literal \n between members matches the
// one-member-per-line layout of detail_answer.
constexpr std::string_view kCommentPattern =
    "content\":\"(.*?)\",\n\"is_owner\":.*?,\n\"uid\":\".*?\",\n\"nick\":\"(.*?)\"";
// Caseless and global, the same flags the raw peer sets with PCRE2_CASELESS and its
// match-after-match loop.
constexpr RegexOptions kCommentOptions{
    .case_sensitive = false, .multiline = false, .global = true, .expand_quote_marker = false};
// The raw peer wraps this in \[ and \], so it removes whole markers such as [em]e100[/em].
constexpr std::string_view kEmoticonPattern = "em(.*?)/em";
// "你好" and two letters: a short song title.
constexpr std::string_view kShortTitle = "\xE4\xBD\xA0\xE5\xA5\xBD"
                                         "ab";

// A song-detail answer of about 1 MiB, one member per line, with its play
// count at the end.
const Text& detail_answer() {
    // The static local is built on the first call, which each benchmark makes before its timed
    // loop, so the build is never timed.
    static const Text answer = [] {
        Text text = "jsopgetsonginfo({\n\"song_name\":\"song\",\n\"comments\":[";
        // Records are added until the text reaches 1 MiB, so the last one may run slightly past
        // it.
        for (int i = 0; text.size() < kMebibyte; ++i) {
            text += "{\n\"content\":\"comment number " + std::to_string(i) +
                    " [em]e100[/em] line\\nbreak\",\n\"is_owner\":0,\n\"uid\":\"u" +
                    std::to_string(i) + "\",\n\"nick\":\"nick" + std::to_string(i) + "\"\n},";
        }
        // play_num is followed by a comma, so reading between "\"play_num\":" and "," gives "7".
        // The value sits near the end, so each search scans almost the whole text.
        return text + "],\n\"play_num\":7,\n})";
    }();
    return answer;
}

// A homepage answer of about 1 MiB: 22.5k songs under data.ugclist.
const Text& homepage_answer() {
    static const Text answer = [] {
        Text text = "{\"code\":0,\"data\":{\"kge_uid\":\"abc\",\"ugclist\":[";
        // Each record is about 45 bytes, so 22,500 of them come to about 1 MiB.
        for (int i = 0; i < 22'500; ++i) {
            text += (i == 0 ? "" : ",") + std::string("{\"title\":\"song ") + std::to_string(i) +
                    "\",\"shareid\":\"s" + std::to_string(i) + "\"}";
        }
        return text + "]}}";
    }();
    return answer;
}

// Throughput is iterations times input size, so both sides of a pair report bytes of input per
// second.
void set_bytes(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// --- text_between and string_view::find

void text_between_helper(benchmark::State& state) {
    const Text& text = detail_answer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text_between(text, "\"play_num\":", ","));
    }
    set_bytes(state, text.size());
}
BENCHMARK(text_between_helper);

void text_between_raw_find(benchmark::State& state) {
    const std::string_view text = detail_answer();
    for (auto _ : state) {
        const std::string_view left = "\"play_num\":";
        const std::size_t at = text.find(left);
        const std::size_t end = text.find(',', at + left.size());
        benchmark::DoNotOptimize(
            std::string(text.substr(at + left.size(), end - at - left.size())));
    }
    set_bytes(state, text.size());
}
BENCHMARK(text_between_raw_find);

// --- replace_pairs and a find/append loop

void replace_pairs_helper(benchmark::State& state) {
    const Text& text = detail_answer();
    for (auto _ : state) {
        // The searched text is the two characters backslash and n, as they stand in the answer,
        // not a line break.
        benchmark::DoNotOptimize(replace_pairs(text, "\\n", ""));
    }
    set_bytes(state, text.size());
}
BENCHMARK(replace_pairs_helper);

void replace_pairs_raw_loop(benchmark::State& state) {
    const std::string_view text = detail_answer();
    for (auto _ : state) {
        std::string result;
        // Removing text only shortens it, so one reservation covers the whole result.
        result.reserve(text.size());
        std::size_t from = 0;
        for (std::size_t at = text.find("\\n"); at != std::string_view::npos;
             at = text.find("\\n", from)) {
            result.append(text.substr(from, at - from));
            // The loop skips the two-character marker and resumes the search after it.
            from = at + 2;
        }
        result.append(text.substr(from));
        benchmark::DoNotOptimize(result);
    }
    set_bytes(state, text.size());
}
BENCHMARK(replace_pairs_raw_loop);

// --- RegexObject and raw PCRE2 with JIT, groups read as the comment list reads them

void comment_pattern_helper(benchmark::State& state) {
    const Text& text = detail_answer();
    for (auto _ : state) {
        // A new object for each iteration counts pattern compilation in the time, as the raw peer
        // compiles inside its loop too.
        RegexObject regex;
        regex.run(kCommentPattern, text, kCommentOptions);
        // Matches count from 1. Group 2 is read before group 1, and the raw peer reads its ovector
        // in the same order.
        for (int match = 1; match <= regex.match_count(); ++match) {
            benchmark::DoNotOptimize(regex.submatch_text(match, 2));
            benchmark::DoNotOptimize(regex.submatch_text(match, 1));
        }
    }
    set_bytes(state, text.size());
}
BENCHMARK(comment_pattern_helper);

// UTF plus caseless mirrors kCommentOptions, and the JIT compile makes the matches run on machine
// code.
pcre2_code* compiled(std::string_view pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_CASELESS, &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
}

void comment_pattern_raw_pcre2(benchmark::State& state) {
    const std::string_view text = detail_answer();
    for (auto _ : state) {
        pcre2_code* code = compiled(kCommentPattern);
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
        PCRE2_SIZE offset = 0;
        std::uint32_t options = 0;
        while (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset,
                           options, data, nullptr) > 0) {
            // Pair k of the ovector holds the start and end of group k, so entries 4 and 5 bound
            // the nick and 2 and 3 the content.
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
            benchmark::DoNotOptimize(std::string(text.substr(ovector[4], ovector[5] - ovector[4])));
            benchmark::DoNotOptimize(std::string(text.substr(ovector[2], ovector[3] - ovector[2])));
            // The next search starts where this match ended, which walks the subject once, like
            // the global option.
            offset = ovector[1];
            // The first call checks the subject as UTF-8. Later calls on the same subject skip
            // that check.
            options = PCRE2_NO_UTF_CHECK;
        }
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
    set_bytes(state, text.size());
}
BENCHMARK(comment_pattern_raw_pcre2);

// --- clean_song_text and PCRE2 substitute + find

// The answer is ASCII, so its UTF-8 form, which the program cleans, is the same text.
void clean_song_text_helper(benchmark::State& state) {
    const Text& text = detail_answer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(clean_song_text_utf8(text));
    }
    set_bytes(state, text.size());
}
BENCHMARK(clean_song_text_helper);

void clean_song_text_helper_local(benchmark::State& state) {
    const Text& text = detail_answer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(clean_song_text(text));
    }
    set_bytes(state, text.size());
}
BENCHMARK(clean_song_text_helper_local);

void clean_song_text_raw_pcre2(benchmark::State& state) {
    const std::string_view text = detail_answer();
    for (auto _ : state) {
        pcre2_code* code = compiled(std::string("\\[") + std::string(kEmoticonPattern) + "\\]");
        // Removing markers only shortens the text, so its size plus one is always enough. length
        // passes in the buffer size and comes back as the result's length.
        std::string output(text.size() + 1, '\0');
        PCRE2_SIZE length = output.size();
        pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                         PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr,
                         reinterpret_cast<PCRE2_SPTR>(""), 0,
                         reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
        output.resize(length);
        std::string result;
        result.reserve(output.size());
        std::size_t from = 0;
        // The second step removes the backslash-n markers, as the find/append loop above does, so
        // the peer does both cleaning steps.
        for (std::size_t at = output.find("\\n"); at != std::string::npos;
             at = output.find("\\n", from)) {
            result.append(output, from, at - from);
            from = at + 2;
        }
        result.append(output, from);
        benchmark::DoNotOptimize(result);
        pcre2_code_free(code);
    }
    set_bytes(state, text.size());
}
BENCHMARK(clean_song_text_raw_pcre2);

// --- JsonDocument and nlohmann::ordered_json: parse, then every title and shareid

void song_list_helper(benchmark::State& state) {
    const Text& text = homepage_answer();
    for (auto _ : state) {
        // A new document each iteration keeps the parse inside the timing, matching the parse in
        // the nlohmann peer.
        JsonDocument document;
        document.parse(text);
        document.for_each_element("data.ugclist", [](int, const JsonElement& song) {
            benchmark::DoNotOptimize(song.get_property("title"));
            benchmark::DoNotOptimize(song.get_property("shareid"));
        });
    }
    set_bytes(state, text.size());
}
BENCHMARK(song_list_helper);

// Each lookup builds a full path such as data.ugclist[3].title and resolves it from the root, set
// against the element walk above.
void song_list_helper_by_full_paths(benchmark::State& state) {
    const Text& text = homepage_answer();
    for (auto _ : state) {
        JsonDocument document;
        document.parse(text);
        const int count = document.get_member_count("data.ugclist");
        for (int i = 0; i < count; ++i) {
            const std::string element = "data.ugclist[" + std::to_string(i) + "]";
            benchmark::DoNotOptimize(document.get_property(element + ".title"));
            benchmark::DoNotOptimize(document.get_property(element + ".shareid"));
        }
    }
    set_bytes(state, text.size());
}
BENCHMARK(song_list_helper_by_full_paths);

void song_list_raw_nlohmann(benchmark::State& state) {
    const Text& text = homepage_answer();
    for (auto _ : state) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
        for (const auto& song : json["data"]["ugclist"]) {
            benchmark::DoNotOptimize(song["title"].get<std::string>());
            benchmark::DoNotOptimize(song["shareid"].get<std::string>());
        }
    }
    set_bytes(state, text.size());
}
BENCHMARK(song_list_raw_nlohmann);

// --- utf8_to_local on a short title and iconv with a kept handle

void short_conversion_helper(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8_to_local(kShortTitle));
    }
}
BENCHMARK(short_conversion_helper);

void short_conversion_kept_iconv(benchmark::State& state) {
    // The handle is opened once outside the loop, so only the conversion is timed, unlike a call
    // that opens its own.
    const iconv_t handle = iconv_open("GB18030", "UTF-8");
    for (auto _ : state) {
        // The two Chinese characters take 3 bytes each in UTF-8 and 2 each in GB18030, so 8 bytes
        // become 6. A buffer of twice the input, 16 bytes, is ample.
        std::string output(kShortTitle.size() * 2, '\0');
        // iconv takes a non-const char** but only reads the input through it.
        char* in = const_cast<char*>(kShortTitle.data());
        std::size_t in_left = kShortTitle.size();
        char* out = output.data();
        std::size_t out_left = output.size();
        iconv(handle, &in, &in_left, &out, &out_left);
        // out_left is the unused space, so this trims the buffer to the bytes written.
        output.resize(output.size() - out_left);
        benchmark::DoNotOptimize(output);
    }
    iconv_close(handle);
}
BENCHMARK(short_conversion_kept_iconv);

} // namespace
} // namespace velluno

// Every helper and every raw peer makes a new result of about 1 MiB per call.
// glibc serves blocks that large from fresh mappings until its threshold has
// adapted to them, so which side paid for page faults depended on the order
// the benchmarks ran in. One fixed threshold serves both from the heap.
int main(int argc, char* argv[]) {
    // Setting the threshold by hand also stops glibc from adjusting it, so every result up to 64
    // MiB comes from the heap for the whole run.
    mallopt(M_MMAP_THRESHOLD, velluno::kLargestHeapBlock);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
