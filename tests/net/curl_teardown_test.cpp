#include "net/web_request.h"
#include "tests/support/refusing_port.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <string_view>
#include <system_error>
#include <thread>

namespace velluno {
namespace {

using test_support::RefusingPort;

constexpr char kOpenFiles[] = "/proc/self/fd";
constexpr std::string_view kSocketTarget = "socket:";
constexpr int kSocketsLeftOpen = 3;

int open_sockets() {
    int sockets = 0;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(kOpenFiles)) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        sockets += !error && target.native().starts_with(kSocketTarget) ? 1 : 0;
    }
    return sockets;
}

// Registered before libcurl is set up, so it runs once libcurl is torn down.
void exit_telling_whether_sockets_are_left() {
    std::_Exit(open_sockets() == 0 ? EXIT_SUCCESS : kSocketsLeftOpen);
}

// A worker makes an exchange and lives on, as an idle worker of a thread pool
// may while the process ends; the process then ends.
[[noreturn]] void exit_while_a_worker_that_made_an_exchange_lives_on() {
    std::atexit(&exit_telling_whether_sockets_are_left);
    std::latch exchanged(1);
    std::latch never(1);
    {
        const RefusingPort refusing;
        std::thread([&] {
            web_request_outcome(refusing.url("/"));
            exchanged.count_down();
            never.wait();
        }).detach();
        exchanged.wait();
    }
    std::exit(EXIT_SUCCESS);
}

// Every multi handle, with its wake-up's sockets, is released when libcurl
// is torn down, whichever thread used it last and whether or not that thread
// has ended.
TEST(CurlTeardown, ReleasesEveryMultiHandleWhileTheThreadsThatUsedThemLiveOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit_while_a_worker_that_made_an_exchange_lives_on(),
                ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
} // namespace velluno
