#pragma once

#include "tests/support/nginx_process.h"
#include "tests/support/scratch_folder.h"

#include <optional>
#include <string>
#include <string_view>

namespace velluno::test_support {

// How nginx passes the service's answers on to the program.
enum class NginxAnswers {
    // Connections to the program are kept alive between requests.
    kept_alive,
    // As kept_alive; the test closes the kept connections between two steps.
    closed_between_requests,
    // Kept alive, answers passed on as they come (no buffering) in chunks,
    // without a length.
    chunked,
};

// nginx on a free loopback port as a reverse proxy in front of `upstream`
// ("host:port"), with a configuration, logs and temporary files of its own
// in a scratch folder. Every request it answers is logged with the
// connection's count of requests and the answer's transfer encoding.
class NginxFront final {
public:
    NginxFront(std::string_view upstream, NginxAnswers answers);
    NginxFront(const NginxFront&) = delete;
    NginxFront& operator=(const NginxFront&) = delete;

    bool running() const { return m_nginx && m_nginx->running(); }
    // "127.0.0.1:<port>".
    std::string host() const;
    // Waits until nginx logged an answer whose line holds every piece.
    bool logged(std::string_view request_piece, std::string_view detail_piece);
    // Closes every connection kept alive, as a server that ends idle
    // connections does, without telling the program; false when nginx did not
    // confirm it.
    bool close_kept_connections();

private:
    ScratchFolder m_folder;
    int m_port = 0;
    std::optional<NginxProcess> m_nginx;
};

} // namespace velluno::test_support
