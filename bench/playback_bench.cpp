// Playing a recording: from the click on 下载播放 until the player's position
// is past 0, for each format the stand-in service serves, beside a raw
// GStreamer playbin on the same address in the same run (the two in
// alternating order; medians in ms and their ratio); and the peak memory the
// program gains while it plays a ten-minute recording through, at a high rate.
// Both play into a PulseAudio null sink of the run's own, so nothing is heard;
// the service runs as a process of its own.

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "app/texts/control_names.h"
#include "bench/service_process.h"
#include "bench/start_probe.h"
#include "bench/widget_benchmarks.h"
#include "bench/window_driver.h"
#include "tools/demo-service/format_samples.h"
#include "tools/demo-service/large_samples.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QPushButton>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gst/gst.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace velluno::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 12;
constexpr auto kPollInterval = std::chrono::microseconds(200);
// The ten minutes are played in part: the first 15 seconds, then from 15
// seconds before the end to the end, one seek between. Qt's GStreamer backend
// plays at the normal rate whatever rate it is given, and in this run a
// player that seeks every 30 or 60 seconds stalled after its third seek.
constexpr qint64 kPlayedPerStepMs = 15000;
constexpr qint64 kSeekStepMs = 585000;
constexpr double kKibPerMib = 1024;

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + std::ssize(values) / 2, values.end());
    return values[values.size() / 2];
}

// Handles pending events until `done` holds, looking every kPollInterval;
// returns the milliseconds since `start`.
double wait_until(const std::function<bool()>& done, Clock::time_point start) {
    while (!done()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(kPollInterval);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int run(const std::vector<std::string>& arguments) {
    const pid_t pid = spawn(arguments);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A PulseAudio server whose only device is a null sink, for this process.
class NullSoundServer final {
public:
    NullSoundServer() : m_folder(scratch_folder()) {
        m_running = run({VELLUNO_SOUND_SERVER, "start", m_folder}) == 0;
        setenv("PULSE_SERVER", ("unix:" + m_folder + "/native").c_str(), 1);
    }
    ~NullSoundServer() { run({VELLUNO_SOUND_SERVER, "stop", m_folder}); }
    NullSoundServer(const NullSoundServer&) = delete;
    NullSoundServer& operator=(const NullSoundServer&) = delete;

    bool running() const { return m_running; }

private:
    static std::string scratch_folder() {
        std::string pattern = "/tmp/velluno-bench-sound-XXXXXX";
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }

    std::string m_folder;
    bool m_running = false;
};

// Raw GStreamer: one playbin, kept, given each address anew.
class RawPlayer final {
public:
    RawPlayer() : m_playbin(gst_element_factory_make("playbin", nullptr)) {
        // Sound only, as the program plays it: a video's pictures go nowhere.
        g_object_set(m_playbin, "video-sink", gst_element_factory_make("fakesink", nullptr),
                     nullptr);
    }
    ~RawPlayer() {
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        gst_object_unref(m_playbin);
    }
    RawPlayer(const RawPlayer&) = delete;
    RawPlayer& operator=(const RawPlayer&) = delete;

    void play(const std::string& address) {
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        g_object_set(m_playbin, "uri", address.c_str(), nullptr);
        gst_element_set_state(m_playbin, GST_STATE_PLAYING);
    }
    bool past_start() const {
        gint64 position = 0;
        return gst_element_query_position(m_playbin, GST_FORMAT_TIME, &position) && position > 0;
    }
    void stop() { gst_element_set_state(m_playbin, GST_STATE_NULL); }

private:
    GstElement* m_playbin;
};

InfoWindow* info_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<InfoWindow*>(window)) {
            return info;
        }
    }
    return nullptr;
}

QMediaPlayer* player_of(const InfoWindow& window) {
    return window.findChild<QMediaPlayer*>(QString::fromUtf8(info_window_controls::kPlayer));
}

// What every benchmark shares: the service, the windows and the raw player.
struct Session {
    ServiceProcess service{VELLUNO_DEMO_SERVICE_PATH};
    MainWindow window{service.hosts()};
    WindowDriver driver{window};
    RawPlayer raw;

    Session() { window.show(); }

    QString homepage(std::string_view uid) const {
        return QString::fromStdString("http://" + service.host() +
                                      "/personal?uid=" + std::string(uid));
    }
    std::string recording(std::string_view shareid, std::string_view extension) const {
        return "http://" + service.host() + "/recordings/" + std::string(shareid) +
               std::string(extension);
    }
    // The program's player after a click on 下载播放 in the info window.
    QMediaPlayer& click_play() {
        InfoWindow& info = *info_window();
        info.play_button()->click();
        return *player_of(info);
    }
    static void stop(QMediaPlayer& player) {
        player.stop();
        wait_until([&player] { return player.playbackState() == QMediaPlayer::StoppedState; },
                   Clock::now());
    }
};

Session& session() {
    return lasting_session<Session>();
}

void click_to_playing(benchmark::State& state, int row, std::string_view shareid,
                      std::string_view extension) {
    Session& shared = session();
    shared.driver.query(shared.homepage(demo::kFormatSingerUid));
    shared.driver.open_song(row);
    const std::string address = shared.recording(shareid, extension);
    std::vector<double> program_ms;
    std::vector<double> raw_ms;
    const auto program = [&] {
        const Clock::time_point start = Clock::now();
        QMediaPlayer& player = shared.click_play();
        program_ms.push_back(wait_until([&player] { return player.position() > 0; }, start));
        Session::stop(player);
    };
    const auto raw = [&] {
        const Clock::time_point start = Clock::now();
        shared.raw.play(address);
        raw_ms.push_back(wait_until([&shared] { return shared.raw.past_start(); }, start));
        shared.raw.stop();
    };
    bool program_first = true;
    for (auto _ : state) {
        if (program_first) {
            program();
            raw();
        } else {
            raw();
            program();
        }
        program_first = !program_first;
    }
    state.counters["program_ms"] = median(program_ms);
    state.counters["raw_gst_ms"] = median(raw_ms);
    state.counters["ratio"] = median(program_ms) / median(raw_ms);
}

void click_to_playing_m4a(benchmark::State& state) {
    click_to_playing(state, 0, "tonesm4a", ".m4a");
}
BENCHMARK(click_to_playing_m4a)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void click_to_playing_mp3(benchmark::State& state) {
    click_to_playing(state, 1, "tonesmp3", ".mp3");
}
BENCHMARK(click_to_playing_mp3)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void click_to_playing_mp4(benchmark::State& state) {
    click_to_playing(state, 2, "tonesmp4", ".mp4");
}
BENCHMARK(click_to_playing_mp4)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void click_to_playing_ogg(benchmark::State& state) {
    click_to_playing(state, 3, "tonesogg", ".ogg");
}
BENCHMARK(click_to_playing_ogg)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void click_to_playing_wav(benchmark::State& state) {
    click_to_playing(state, 4, "toneswav", ".wav");
}
BENCHMARK(click_to_playing_wav)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

// Linux resets this process's peak memory (VmHWM) to what it holds now.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The ten-minute tone (a 25 MiB WAV the service makes on request) sought
// through to its end, after a short recording has played once, so that the
// player and its plugins are loaded: how far the peak rises above what the
// program held before the click.
void long_recording_memory(benchmark::State& state) {
    Session& shared = session();
    shared.driver.query(shared.homepage(demo::kFormatSingerUid));
    shared.driver.open_song(4);
    QMediaPlayer& warm = shared.click_play();
    wait_until([&warm] { return warm.position() > 0; }, Clock::now());
    Session::stop(warm);
    shared.driver.query(shared.homepage(demo::kLongRecordingUid));
    shared.driver.open_song(0);
    double rest_mib = 0;
    double peak_mib = 0;
    double played_seconds = 0;
    double wall_seconds = 0;
    for (auto _ : state) {
        reset_peak_memory();
        rest_mib = static_cast<double>(status_kib("VmRSS:")) / kKibPerMib;
        const Clock::time_point start = Clock::now();
        QMediaPlayer& player = shared.click_play();
        qint64 sought = 0;
        wait_until(
            [&player, &sought] {
                if (player.position() >= sought + kPlayedPerStepMs) {
                    sought += kSeekStepMs;
                    player.setPosition(std::min(sought, player.duration()));
                }
                return player.mediaStatus() == QMediaPlayer::EndOfMedia;
            },
            start);
        wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
        played_seconds = static_cast<double>(player.duration()) / 1000;
        peak_mib = static_cast<double>(status_kib("VmHWM:")) / kKibPerMib;
    }
    state.counters["rest_mib"] = rest_mib;
    state.counters["peak_mib"] = peak_mib;
    state.counters["growth_mib"] = peak_mib - rest_mib;
    state.counters["recording_s"] = played_seconds;
    state.counters["wall_s"] = wall_seconds;
}
BENCHMARK(long_recording_memory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace velluno::bench

int main(int argc, char* argv[]) {
    // Before any thread starts: the players reach the sink through the environment.
    const velluno::bench::NullSoundServer sound;
    if (!sound.running()) {
        std::fprintf(stderr, "playback_bench: cannot start a PulseAudio null sink\n");
        return 1;
    }
    gst_init(&argc, &argv);
    return velluno::bench::run_widget_benchmarks(
        argc, argv, velluno::bench::end_session<velluno::bench::Session>);
}
