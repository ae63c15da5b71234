#include "tests/support/nginx_front.h"

#include "tests/support/loopback_socket.h"

#include <csignal>
#include <unistd.h>

namespace velluno::test_support {
namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
// What nginx logs once it listens, and once a worker that let its
// connections go has ended.
constexpr std::string_view kListening = "start worker process";
constexpr std::string_view kWorkerEnded = ": exit\n";
constexpr std::string_view kLogPrefix = "velluno-answer ";

// Each answer on one line: the request, the connection's count of requests
// so far and the answer's transfer encoding ("-" for a length).
constexpr std::string_view kLogFormat =
    "log_format answers 'velluno-answer $request_uri "
    "requests=$connection_requests encoding=$sent_http_transfer_encoding';\n";

// Buffering off passes answers on as they come; the substitution that never
// matches makes nginx drop the length and send the answer in chunks.
std::string answer_settings(NginxAnswers answers) {
    if (answers != NginxAnswers::chunked) {
        return {};
    }
    return "            proxy_buffering off;\n"
           "            sub_filter_types *;\n"
           "            sub_filter '<velluno-never-present>' '';\n";
}

std::string configuration(const std::string& folder, int port, std::string_view upstream,
                          NginxAnswers answers) {
    const std::string user = geteuid() == 0 ? "user root;\n" : "";
    return user +
           "daemon off;\n"
           "worker_processes 1;\n"
           "pid " +
           folder + "/nginx.pid;\n" + "error_log stderr notice;\n" +
           "events { worker_connections 64; }\n"
           "http {\n" +
           std::string(kLogFormat) +
           "    access_log /dev/stderr answers;\n"
           "    client_body_temp_path " +
           folder + "/client_body;\n    proxy_temp_path " + folder +
           "/proxy;\n    fastcgi_temp_path " + folder + "/fastcgi;\n    uwsgi_temp_path " + folder +
           "/uwsgi;\n    scgi_temp_path " + folder +
           "/scgi;\n"
           // Short, as on servers that end idle connections soon.
           "    keepalive_timeout 5s;\n"
           "    upstream service { server " +
           std::string(upstream) +
           "; keepalive 8; }\n"
           "    server {\n"
           "        listen " +
           std::string(kLoopback) + ":" + std::to_string(port) +
           ";\n"
           "        location / {\n"
           "            proxy_pass http://service;\n"
           "            proxy_http_version 1.1;\n"
           "            proxy_set_header Connection \"\";\n"
           "            proxy_set_header Host $http_host;\n" +
           answer_settings(answers) +
           "        }\n"
           "    }\n"
           "}\n";
}

} // namespace

NginxFront::NginxFront(std::string_view upstream, NginxAnswers answers)
    : m_port(free_loopback_port()) {
    if (!m_folder.made() || m_port == 0) {
        return;
    }
    const std::string folder = m_folder.path().string();
    const std::string config =
        m_folder.write("nginx.conf", configuration(folder, m_port, upstream, answers)).string();
    m_process = std::make_unique<LoggedProcess>(
        std::vector<std::string>{"nginx", "-p", folder, "-c", config, "-e", "stderr"});
    m_running = m_process->started() && m_process->wait_for_output(kListening);
}

NginxFront::~NginxFront() {
    m_process.reset();
}

std::string NginxFront::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

bool NginxFront::logged(std::string_view request_piece, std::string_view detail_piece) {
    const std::string request = std::string(kLogPrefix) + std::string(request_piece);
    return m_process && m_process->wait_until([&](std::string_view output) {
        for (std::size_t at = output.find(request); at != std::string_view::npos;
             at = output.find(request, at + 1)) {
            const std::size_t end = output.find('\n', at);
            if (end != std::string_view::npos &&
                output.substr(at, end - at).find(detail_piece) != std::string_view::npos) {
                return true;
            }
        }
        return false;
    });
}

bool NginxFront::close_kept_connections() {
    if (!m_process || kill(m_process->pid(), SIGHUP) != 0) {
        return false;
    }
    ++m_reloads;
    return m_process->wait_for_output(kWorkerEnded, static_cast<std::size_t>(m_reloads));
}

} // namespace velluno::test_support
