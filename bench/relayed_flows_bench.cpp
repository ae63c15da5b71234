// The program's flows as a user far from the service sees them: the real
// windows, offscreen, against the stand-in service's routes behind a relay
// that adds an 80 ms round trip and caps each connection at 10 Mbit/s each
// way. Each flow is timed beside raw libcurl doing the same GETs (one kept
// handle) through the same relay, in the same run, in alternating order. The
// relay counts the connections and requests each side made; the counters are
// medians in ms, their ratio, and the round trips of one round.

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "app/main_window/song_list_view.h"
#include "app/texts/control_names.h"
#include "app/texts/field_captions.h"
#include "bench/measures.h"
#include "bench/raw_client.h"
#include "bench/widget_benchmarks.h"
#include "bench/window_driver.h"
#include "net/service_endpoints.h"
#include "net/service_hosts.h"
#include "tests/support/latency_relay.h"
#include "text/now_millis.h"
#include "tools/demo-service/media_addresses.h"
#include "tools/demo-service/routes.h"
#include "tools/demo-service/sample_singers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <httplib.h>
#include <memory>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace velluno::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::LatencyRelay;
using test_support::LinkShape;
using test_support::RelayCounts;

constexpr int kRounds = 20;
constexpr LinkShape kDistantLink{80ms, 10'000'000};
constexpr std::string_view kSingerUid = "c29d07f4a1e6b853";
constexpr std::string_view kAvatarStart = "\"head_img_url\":\"";
constexpr std::string_view kCoverStart = "\"cover\":\"";
// Long enough, and enough requests, that the service closes neither side's
// kept connection during the run.
constexpr time_t kKeepAliveSeconds = 600;
constexpr std::size_t kRequestsPerConnection = 100000;

double millis_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void without_delay(socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// The stand-in service's routes behind the relay; every address in its
// answers (the avatar, the cover) names the relay, so pictures come through
// it too.
class DistantService final {
public:
    DistantService() {
        m_http.set_socket_options(without_delay);
        m_http.set_tcp_nodelay(true);
        m_http.set_keep_alive_timeout(kKeepAliveSeconds);
        m_http.set_keep_alive_max_count(kRequestsPerConnection);
        demo::add_routes(m_http, m_state);
        const int port = m_http.bind_to_any_port("127.0.0.1");
        m_relay = std::make_unique<LatencyRelay>(port, kDistantLink);
        m_state.host = m_relay->host();
        m_state.media_origin = demo::http_origin(m_state.host);
        // Bound and listening already: connections wait in the backlog until it serves.
        m_listener = std::thread([this] { m_http.listen_after_bind(); });
    }
    ~DistantService() {
        m_relay.reset();
        m_http.stop();
        m_listener.join();
    }
    DistantService(const DistantService&) = delete;
    DistantService& operator=(const DistantService&) = delete;

    ServiceHosts hosts() const { return ServiceHosts{m_state.host, m_state.host}; }
    RelayCounts counts() const { return m_relay->counts(); }

private:
    httplib::Server m_http;
    demo::ServiceState m_state{std::string(), std::string(),
                               demo::PlayCounter(demo::sample_singers())};
    std::unique_ptr<LatencyRelay> m_relay;
    std::thread m_listener;
};

// Handles events until `shown` holds, then once more so that it is painted.
void wait_until_shown(const std::function<bool()>& shown) {
    while (!shown()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

InfoWindow* info_window() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<InfoWindow*>(window)) {
            return info;
        }
    }
    return nullptr;
}

// When a flow's two sights came, in ms from its start, and the round trips it made.
struct Sights {
    double first_ms = 0;
    double second_ms = 0;
    RelayCounts trips;
};

RelayCounts trips_since(const RelayCounts& before, const RelayCounts& after) {
    return RelayCounts{after.connections - before.connections, after.requests - before.requests, 0,
                       0};
}

struct Session {
    DistantService service;
    MainWindow window{service.hosts()};
    WindowDriver driver{window};
    RawClient raw;

    Session() { window.show(); }

    QString address() const {
        return QString::fromStdString("http://" + service.hosts().cgi_host +
                                      "/personal?uid=" + std::string(kSingerUid));
    }

    template <typename Control> Control* control(const char* name) const {
        return window.findChild<Control*>(QString::fromUtf8(name));
    }

    // Click → the card and the rows painted; → the avatar shown.
    Sights program_query() {
        const RelayCounts before = service.counts();
        const auto& list = *control<SongListView>(main_window_controls::kSongList);
        const auto& avatar = *control<QLabel>(main_window_controls::kAvatar);
        control<QLineEdit>(main_window_controls::kAddressBox)->setText(address());
        const Clock::time_point start = Clock::now();
        control<QPushButton>(main_window_controls::kQueryButton)->click();
        wait_until_shown([&list] { return list.row_count() > 0; });
        const Clock::time_point card = Clock::now();
        wait_until_shown([&avatar] { return !avatar.pixmap().isNull(); });
        const Clock::time_point pictured = Clock::now();
        settle(window);
        return Sights{millis_between(start, card), millis_between(start, pictured),
                      trips_since(before, service.counts())};
    }

    Sights raw_query() {
        const RelayCounts before = service.counts();
        const Clock::time_point start = Clock::now();
        const std::string answer =
            raw.get(homepage_page_url(service.hosts(), 1, kSingerUid, now_millis_text()));
        const Clock::time_point card = Clock::now();
        raw.get(value_after(answer, kAvatarStart));
        const Clock::time_point pictured = Clock::now();
        return Sights{millis_between(start, card), millis_between(start, pictured),
                      trips_since(before, service.counts())};
    }

    // Song click → the fields shown; → the cover shown.
    Sights program_song() {
        const RelayCounts before = service.counts();
        const Clock::time_point start = Clock::now();
        auto& list = *control<SongListView>(main_window_controls::kSongList);
        list.selectRow(0);
        emit list.left_clicked();
        const InfoWindow& info = *info_window();
        const QString loading = QString::fromUtf8(field_captions::kSongName);
        wait_until_shown([&info, &loading] { return info.name_label()->text() != loading; });
        const Clock::time_point fields = Clock::now();
        wait_until_shown([&info] { return !info.cover_box()->pixmap().isNull(); });
        const Clock::time_point covered = Clock::now();
        settle(window);
        return Sights{millis_between(start, fields), millis_between(start, covered),
                      trips_since(before, service.counts())};
    }

    Sights raw_song(const std::string& shareid) {
        const RelayCounts before = service.counts();
        const Clock::time_point start = Clock::now();
        const std::string answer = raw.get(song_detail_url(service.hosts(), shareid));
        const Clock::time_point fields = Clock::now();
        raw.get(value_after(answer, kCoverStart));
        const Clock::time_point covered = Clock::now();
        return Sights{millis_between(start, fields), millis_between(start, covered),
                      trips_since(before, service.counts())};
    }

    Sights program_tick() {
        const RelayCounts before = service.counts();
        const Clock::time_point start = Clock::now();
        driver.poll_tick();
        const double took = millis_between(start, Clock::now());
        return Sights{took, took, trips_since(before, service.counts())};
    }

    Sights raw_tick(const std::string& shareid) {
        const RelayCounts before = service.counts();
        const Clock::time_point start = Clock::now();
        raw.get(song_detail_url(service.hosts(), shareid));
        const double took = millis_between(start, Clock::now());
        return Sights{took, took, trips_since(before, service.counts())};
    }
};

Session& session() {
    return lasting_session<Session>();
}

std::string first_shareid() {
    for (const demo::SampleSinger& singer : demo::sample_singers()) {
        if (singer.uid == kSingerUid) {
            return singer.songs.front().shareid;
        }
    }
    return {};
}

// Runs the program's flow and raw libcurl's in turns, each round led by the
// other, after one round of each to open the connections; reports each
// sight's medians and ratio, and the connections opened and the requests
// sent in a round, on average.
void side_by_side(benchmark::State& state, const std::function<Sights()>& program,
                  const std::function<Sights()>& raw, bool two_sights) {
    program();
    raw();
    std::vector<Sights> program_rounds;
    std::vector<Sights> raw_rounds;
    bool program_first = true;
    for (auto _ : state) {
        if (program_first) {
            program_rounds.push_back(program());
            raw_rounds.push_back(raw());
        } else {
            raw_rounds.push_back(raw());
            program_rounds.push_back(program());
        }
        program_first = !program_first;
    }
    const auto report = [&](const char* name, double Sights::*sight) {
        std::vector<double> program_ms;
        std::vector<double> raw_ms;
        for (const Sights& round : program_rounds) {
            program_ms.push_back(round.*sight);
        }
        for (const Sights& round : raw_rounds) {
            raw_ms.push_back(round.*sight);
        }
        const std::string prefix(name);
        state.counters[prefix + "_program_ms"] = median(program_ms);
        state.counters[prefix + "_raw_ms"] = median(raw_ms);
        state.counters[prefix + "_ratio"] = median(program_ms) / median(raw_ms);
    };
    report(two_sights ? "first" : "flow", &Sights::first_ms);
    if (two_sights) {
        report("second", &Sights::second_ms);
    }
    const auto per_round = [](const std::vector<Sights>& rounds, int RelayCounts::*count) {
        double total = 0;
        for (const Sights& round : rounds) {
            total += round.trips.*count;
        }
        return rounds.empty() ? 0 : total / static_cast<double>(rounds.size());
    };
    state.counters["program_connections"] = per_round(program_rounds, &RelayCounts::connections);
    state.counters["program_requests"] = per_round(program_rounds, &RelayCounts::requests);
    state.counters["raw_connections"] = per_round(raw_rounds, &RelayCounts::connections);
    state.counters["raw_requests"] = per_round(raw_rounds, &RelayCounts::requests);
}

// first: click → card and rows painted; second: click → avatar shown.
void query(benchmark::State& state) {
    Session& shared = session();
    side_by_side(
        state, [&] { return shared.program_query(); }, [&] { return shared.raw_query(); }, true);
}
BENCHMARK(query)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

// first: song click → fields shown; second: song click → cover shown.
void song_open(benchmark::State& state) {
    Session& shared = session();
    shared.driver.query(shared.address());
    shared.driver.open_song(0);
    const std::string shareid = first_shareid();
    side_by_side(
        state, [&] { return shared.program_song(); }, [&] { return shared.raw_song(shareid); },
        true);
}
BENCHMARK(song_open)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

void poll_tick(benchmark::State& state) {
    Session& shared = session();
    shared.driver.query(shared.address());
    shared.driver.open_song(0);
    const std::string shareid = first_shareid();
    side_by_side(
        state, [&] { return shared.program_tick(); }, [&] { return shared.raw_tick(shareid); },
        false);
}
BENCHMARK(poll_tick)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velluno::bench

int main(int argc, char* argv[]) {
    return velluno::bench::run_widget_benchmarks(
        argc, argv, velluno::bench::end_session<velluno::bench::Session>);
}
