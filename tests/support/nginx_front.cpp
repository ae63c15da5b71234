#include "tests/support/nginx_front.h"

#include "tests/support/loopback_socket.h"

namespace velluno::test_support {
namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
constexpr std::string_view kLogPrefix = "velluno-answer ";

// Each answer on one line: the request, the connection's count of requests
// so far and the answer's transfer encoding ("-" for a length).
constexpr std::string_view kLogFormat =
    "    log_format answers 'velluno-answer $request_uri "
    "requests=$connection_requests encoding=$sent_http_transfer_encoding';\n"
    "    access_log /dev/stderr answers;\n";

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

std::string http_settings(int port, std::string_view upstream, NginxAnswers answers) {
    return std::string(kLogFormat) +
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
           "    }\n";
}

} // namespace

NginxFront::NginxFront(std::string_view upstream, NginxAnswers answers)
    : m_port(free_loopback_port()) {
    if (m_port != 0) {
        m_nginx.emplace(m_folder, http_settings(m_port, upstream, answers));
    }
}

std::string NginxFront::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

bool NginxFront::logged(std::string_view request_piece, std::string_view detail_piece) {
    return m_nginx &&
           m_nginx->logged(std::string(kLogPrefix) + std::string(request_piece), detail_piece);
}

bool NginxFront::close_kept_connections() {
    return m_nginx && m_nginx->reload();
}

} // namespace velluno::test_support
