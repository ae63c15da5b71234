/*
 * Builds the http block for an nginx with one https server on a free loopback port, and hands it
 * to NginxProcess, which runs nginx in the scratch folder. The block holds media types, an
 * access-log line on stderr for each answer, and either a folder root or a proxy to an upstream.
 * logged puts the log line's own marker in front of the path, so only these access lines match.
 */
#include "tests/support/nginx_media_host.h"

#include "tests/support/loopback_socket.h"

namespace velluno::test_support {
namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
// Must equal the first word of the log_format below for logged to find its lines.
constexpr std::string_view kLogPrefix = "velluno-media ";

// $server_protocol records the protocol the request came over, and $status the answer's code.
constexpr std::string_view kLogFormat =
    "    log_format media 'velluno-media $request_uri protocol=$server_protocol "
    "status=$status';\n"
    "    access_log /dev/stderr media;\n";

// The types a karaoke service's pictures and recordings are served with.
constexpr std::string_view kMediaTypes = "    types {\n"
                                         "        image/png png;\n"
                                         "        image/jpeg jpg;\n"
                                         "        audio/mp4 m4a;\n"
                                         "        video/mp4 mp4;\n"
                                         "        audio/mpeg mp3;\n"
                                         "        audio/ogg ogg;\n"
                                         "        audio/wav wav;\n"
                                         "    }\n"
                                         "    default_type application/octet-stream;\n";

// http2 is added as a parameter of the listen line itself.
std::string listen_line(int port, HttpVersion version) {
    return "        listen " + std::string(kLoopback) + ":" + std::to_string(port) +
           (version == HttpVersion::http2 ? " ssl http2;\n" : " ssl;\n");
}

// Files are served with nginx's own range answers; a request passed on
// keeps its Range header, which the server behind answers.
std::string location(const MediaSource& source) {
    // A non-null get_if means a folder; otherwise the variant's only other alternative,
    // PassedOnTo, is read.
    if (const auto* files = std::get_if<FilesIn>(&source)) {
        // nginx appends the request path to this folder to find the file.
        return "        location / { root " + files->folder.string() + "; }\n";
    }
    return "        location / {\n"
           "            proxy_pass http://" +
           std::get<PassedOnTo>(source).upstream +
           ";\n"
           "            proxy_http_version 1.1;\n"
           "        }\n";
}

std::string http_settings(int port, const MediaSource& source, HttpVersion version,
                          const ServerCertificate& certificate) {
    // The certificate and key paths are placed in the configuration as given.
    return std::string(kLogFormat) + std::string(kMediaTypes) + "    server {\n" +
           listen_line(port, version) + "        ssl_certificate " +
           certificate.certificate.string() + ";\n        ssl_certificate_key " +
           certificate.key.string() + ";\n" + location(source) + "    }\n";
}

} // namespace

// m_folder is built before m_port and m_nginx, in member order. Without a free port, m_nginx stays
// empty and running() is false.
NginxMediaHost::NginxMediaHost(const MediaSource& source, HttpVersion version,
                               const ServerCertificate& certificate)
    : m_port(free_loopback_port()) {
    if (m_port != 0) {
        m_nginx.emplace(m_folder, http_settings(m_port, source, version, certificate));
    }
}

std::string NginxMediaHost::host() const {
    return std::string(kLoopback) + ":" + std::to_string(m_port);
}

std::string NginxMediaHost::origin() const {
    return "https://" + host();
}

// The log format puts $request_uri right after the prefix, so prefix plus path matches URIs that
// start with the path.
bool NginxMediaHost::logged(std::string_view path, std::string_view detail) {
    return m_nginx && m_nginx->logged(std::string(kLogPrefix) + std::string(path), detail);
}

} // namespace velluno::test_support
