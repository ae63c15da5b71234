// The program's flows end to end: the real windows, offscreen, against the
// stand-in service run as a process of its own on loopback. Each flow is
// timed next to raw libcurl doing the same GETs (one kept handle) in the same
// run, the two in alternating order; the counters are medians in ms and their
// ratio. Start-up and peak memory are read from separate processes: the
// program's start-up (velluno_start_probe) against a bare Qt Widgets program.

#include "app/info_window/song_details.h"
#include "app/main_window/main_window.h"
#include "app/reading/homepage_answer.h"
#include "app/reading/homepage_query.h"
#include "app/reading/play_count_fetch.h"
#include "app/reading/song_loading.h"
#include "bench/floor_window.h"
#include "bench/measures.h"
#include "bench/raw_client.h"
#include "bench/service_process.h"
#include "bench/widget_benchmarks.h"
#include "bench/window_driver.h"
#include "net/service_endpoints.h"
#include "net/service_hosts.h"
#include "text/now_millis.h"
#include "tools/demo-service/large_samples.h"
#include "tools/demo-service/sample_singers.h"

#include <QApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velluno::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFlowRounds = 40;
constexpr int kLargeRounds = 6;
constexpr int kStartRounds = 10;
constexpr std::string_view kEightSongsUid = "c29d07f4a1e6b853";
constexpr std::string_view kAvatarStart = "\"head_img_url\":\"";
constexpr std::string_view kCoverStart = "\"cover\":\"";
constexpr int kLargeAnswerRow = 1; // the large singer's second song

double millis_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpu_millis() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Finished {
    double wall_ms = 0;
    std::string output;
};

// Runs a program to its end; the programs measured print their own peak
// memory, since the peak that wait4 reports also counts this process, whose
// memory the child shares until it starts its program.
Finished run_to_end(const std::vector<std::string>& arguments) {
    int pipe_ends[2] = {-1, -1};
    ::pipe(pipe_ends);
    Finished finished;
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(arguments, pipe_ends[1]);
    ::close(pipe_ends[1]);
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
        finished.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    ::waitpid(pid, nullptr, 0);
    finished.wall_ms = millis_since(start);
    return finished;
}

// The first number a program printed, in KiB, as MiB.
double printed_mib(const std::string& output, int position = 0) {
    long values[2] = {0, 0};
    std::sscanf(output.c_str(), "%ld %ld", &values[0], &values[1]);
    constexpr double kKibPerMib = 1024;
    return static_cast<double>(values[position]) / kKibPerMib;
}

// What every benchmark shares: the service, the main window and raw libcurl.
struct Session {
    ServiceProcess service{VELLUNO_DEMO_SERVICE_PATH};
    MainWindow window{service.hosts()};
    WindowDriver driver{window};
    RawClient raw;
    FloorWindow floor;

    Session() { window.show(); }

    QString address(std::string_view uid) const {
        return QString::fromStdString("http://" + service.host() +
                                      "/personal?uid=" + std::string(uid));
    }
    // The homepage GET and the avatar GET of a query.
    void raw_query(std::string_view uid) {
        const std::string answer =
            raw.get(homepage_page_url(service.hosts(), 1, uid, now_millis_text()));
        raw.get(value_after(answer, kAvatarStart));
    }
    // The same GETs, their texts shown by the floor window once painted.
    void floor_query(std::string_view uid) {
        const std::string answer =
            raw.get(homepage_page_url(service.hosts(), 1, uid, now_millis_text()));
        const std::string avatar = raw.get(value_after(answer, kAvatarStart));
        floor.show(answer, avatar, service.host());
        QCoreApplication::processEvents();
    }
    // The detail GET and the cover GET of a song's opening.
    void raw_song(std::string_view shareid) {
        const std::string answer = raw.get(song_detail_url(service.hosts(), shareid));
        raw.get(value_after(answer, kCoverStart));
    }
};

Session& session() {
    return lasting_session<Session>();
}

std::string first_shareid(std::string_view uid) {
    for (const demo::SampleSinger& singer : demo::sample_singers()) {
        if (singer.uid == uid) {
            return singer.songs.front().shareid;
        }
    }
    return demo::large_singer(uid)->songs.front().shareid;
}

// One way of doing a flow's work, timed round by round.
struct TimedFlow {
    std::function<void()> run;
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;

    void time_once() {
        const double cpu_start = cpu_millis();
        const Clock::time_point start = Clock::now();
        run();
        wall_ms.push_back(millis_since(start));
        cpu_ms.push_back(cpu_millis() - cpu_start);
    }
};

// What a flow of the program is set beside: raw libcurl doing the same GETs;
// the program's exchanges alone (what its worker threads do, called here
// without a window), which show how much of the program's time is the
// network and the reading of the answers, and how much is the window showing
// them; and the floor, stock widgets showing the same texts from raw
// libcurl's answers, which is as fast as a window that shows them can be.
struct Peers {
    std::function<void()> raw;
    std::function<void()> exchanges;
    std::function<void()> floor;
};

// Runs the program's flow and its peers in turns, each round led by the next
// of them, and reports the medians and the ratios to raw libcurl and to the floor.
void side_by_side(benchmark::State& state, const std::function<void()>& program,
                  const Peers& peers) {
    std::vector<TimedFlow> flows{{program, {}, {}}, {peers.raw, {}, {}}};
    const std::size_t exchanges = flows.size();
    if (peers.exchanges) {
        flows.push_back({peers.exchanges, {}, {}});
    }
    const std::size_t floor = flows.size();
    if (peers.floor) {
        flows.push_back({peers.floor, {}, {}});
    }
    for (TimedFlow& flow : flows) {
        flow.run();
    }
    std::size_t leader = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < flows.size(); ++turn) {
            flows[(leader + turn) % flows.size()].time_once();
        }
        leader = (leader + 1) % flows.size();
    }
    const double raw_median = median(flows[1].wall_ms);
    const auto ratio = [raw_median](double value) {
        return raw_median > 0 ? value / raw_median : 0;
    };
    state.counters["program_ms"] = median(flows[0].wall_ms);
    state.counters["raw_ms"] = raw_median;
    state.counters["ratio"] = ratio(median(flows[0].wall_ms));
    state.counters["program_cpu_ms"] = median(flows[0].cpu_ms);
    state.counters["raw_cpu_ms"] = median(flows[1].cpu_ms);
    if (peers.exchanges) {
        state.counters["exchanges_ms"] = median(flows[exchanges].wall_ms);
        state.counters["exchanges_ratio"] = ratio(median(flows[exchanges].wall_ms));
        state.counters["exchanges_cpu_ms"] = median(flows[exchanges].cpu_ms);
    }
    if (peers.floor) {
        const double floor_median = median(flows[floor].wall_ms);
        state.counters["floor_ms"] = floor_median;
        state.counters["floor_cpu_ms"] = median(flows[floor].cpu_ms);
        state.counters["floor_ratio"] =
            floor_median > 0 ? median(flows[0].wall_ms) / floor_median : 0;
    }
}

// The homepage answer, then the avatar it names, as the program fetches them.
void query_exchanges(const ServiceHosts& hosts, const std::string& typed) {
    const HomepageFetch homepage = fetch_homepage(hosts, typed, {});
    benchmark::DoNotOptimize(fetch_avatar(avatar_url(homepage.answer), {}));
}

void query_flow(benchmark::State& state, std::string_view uid) {
    Session& shared = session();
    const QString address = shared.address(uid);
    const std::string typed = address.toStdString();
    side_by_side(state, [&] { shared.driver.query(address); },
                 {.raw = [&] { shared.raw_query(uid); },
                  .exchanges = [&] { query_exchanges(shared.service.hosts(), typed); },
                  .floor =
                      [&] {
                          shared.floor_query(uid);
                      }});
    state.counters["rows"] = shared.driver.song_rows();
    state.counters["floor_rows"] = shared.floor.rows();
}

// The detail answer, then the cover it names, as the program fetches them.
void song_exchanges(const ServiceHosts& hosts, const std::string& shareid) {
    const SongFetch song = fetch_song(hosts, shareid, {});
    benchmark::DoNotOptimize(fetch_cover(cover_url(song.song_json), {}));
}

void song_flow(benchmark::State& state, std::string_view uid, int row, const std::string& shareid) {
    Session& shared = session();
    shared.driver.query(shared.address(uid));
    side_by_side(state, [&] { shared.driver.open_song(row); },
                 {.raw = [&] { shared.raw_song(shareid); },
                  .exchanges = [&] { song_exchanges(shared.service.hosts(), shareid); },
                  .floor = nullptr});
    state.counters["comment_rows"] = shared.driver.comment_rows();
}

void query(benchmark::State& state) {
    query_flow(state, kEightSongsUid);
}
BENCHMARK(query)->Iterations(kFlowRounds)->Unit(benchmark::kMillisecond);

void song_open(benchmark::State& state) {
    song_flow(state, kEightSongsUid, 0, first_shareid(kEightSongsUid));
}
BENCHMARK(song_open)->Iterations(kFlowRounds)->Unit(benchmark::kMillisecond);

void poll_tick(benchmark::State& state) {
    Session& shared = session();
    shared.driver.query(shared.address(kEightSongsUid));
    shared.driver.open_song(0);
    const std::string shareid = first_shareid(kEightSongsUid);
    const std::string url = song_detail_url(shared.service.hosts(), shareid);
    side_by_side(state, [&] { shared.driver.poll_tick(); },
                 {.raw = [&] { shared.raw.get(url); },
                  .exchanges =
                      [&] {
                          benchmark::DoNotOptimize(
                              fetch_play_count(shared.service.hosts(), shareid, {}));
                      },
                  .floor = nullptr});
}
BENCHMARK(poll_tick)->Iterations(kFlowRounds)->Unit(benchmark::kMillisecond);

void query_1000_songs(benchmark::State& state) {
    query_flow(state, demo::kThousandSongsUid);
}
BENCHMARK(query_1000_songs)->Iterations(kLargeRounds)->Unit(benchmark::kMillisecond);

void query_10000_songs(benchmark::State& state) {
    query_flow(state, demo::kTenThousandSongsUid);
}
BENCHMARK(query_10000_songs)->Iterations(kLargeRounds)->Unit(benchmark::kMillisecond);

void song_open_50000_comments(benchmark::State& state) {
    song_flow(state, demo::kLargeThreadsUid, 0, first_shareid(demo::kLargeThreadsUid));
}
BENCHMARK(song_open_50000_comments)->Iterations(kLargeRounds)->Unit(benchmark::kMillisecond);

// Start to painted to quit, of the program's window and of a bare QWidget, in turns.
void cold_start(benchmark::State& state) {
    std::vector<double> program_ms;
    std::vector<double> bare_ms;
    std::vector<double> program_mib;
    std::vector<double> bare_mib;
    const auto run = [](const std::vector<std::string>& command, std::vector<double>& wall,
                        std::vector<double>& peak) {
        const Finished finished = run_to_end(command);
        wall.push_back(finished.wall_ms);
        peak.push_back(printed_mib(finished.output));
    };
    bool program_first = true;
    for (auto _ : state) {
        if (program_first) {
            run({VELLUNO_START_PROBE_PATH, "start"}, program_ms, program_mib);
            run({VELLUNO_BARE_QT_PATH}, bare_ms, bare_mib);
        } else {
            run({VELLUNO_BARE_QT_PATH}, bare_ms, bare_mib);
            run({VELLUNO_START_PROBE_PATH, "start"}, program_ms, program_mib);
        }
        program_first = !program_first;
    }
    state.counters["program_ms"] = median(program_ms);
    state.counters["bare_qt_ms"] = median(bare_ms);
    state.counters["ratio"] = median(program_ms) / median(bare_ms);
    state.counters["program_peak_mib"] = median(program_mib);
    state.counters["bare_qt_peak_mib"] = median(bare_mib);
}
BENCHMARK(cold_start)->Iterations(kStartRounds)->Unit(benchmark::kMillisecond);

// Peak memory of a whole session (start, a query, a song opened) over a bare
// Qt program's; and what opening the song with the 32 MiB answer adds to the
// memory the program held at rest before it.
void peak_memory(benchmark::State& state) {
    const ServiceProcess service(VELLUNO_DEMO_SERVICE_PATH);
    const std::string address = "http://" + service.host() + "/personal?uid=";
    Finished session_run;
    Finished bare_run;
    Finished large_run;
    for (auto _ : state) {
        session_run = run_to_end({VELLUNO_START_PROBE_PATH, "session", service.host(),
                                  address + std::string(kEightSongsUid)});
        bare_run = run_to_end({VELLUNO_BARE_QT_PATH});
        large_run = run_to_end({VELLUNO_START_PROBE_PATH, "large", service.host(),
                                address + std::string(demo::kLargeThreadsUid),
                                std::to_string(kLargeAnswerRow)});
    }
    const double rest = printed_mib(large_run.output, 0);
    const double peak = printed_mib(large_run.output, 1);
    constexpr double kAnswerMib = static_cast<double>(demo::kLargeAnswerBytes) / (1 << 20);
    state.counters["session_peak_mib"] = printed_mib(session_run.output);
    state.counters["bare_qt_peak_mib"] = printed_mib(bare_run.output);
    state.counters["session_over_bare_mib"] =
        printed_mib(session_run.output) - printed_mib(bare_run.output);
    state.counters["large_rest_mib"] = rest;
    state.counters["large_peak_mib"] = peak;
    state.counters["large_growth_per_answer"] = (peak - rest) / kAnswerMib;
}
BENCHMARK(peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velluno::bench

int main(int argc, char* argv[]) {
    return velluno::bench::run_widget_benchmarks(
        argc, argv, velluno::bench::end_session<velluno::bench::Session>);
}
