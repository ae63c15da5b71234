#pragma once

#include "tests/support/nginx_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_authority.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velluno::test_support {

// Which HTTP the media host speaks: HTTP/1.1 alone, or HTTP/2 offered to
// clients that ask for it while connecting (ALPN), HTTP/1.1 to the others.
enum class HttpVersion { http1_1, http2 };

// Where the media host's answers come from: the files of a folder, or a
// server ("host:port") it passes every request on to over http.
struct FilesIn {
    std::filesystem::path folder;
};
struct PassedOnTo {
    std::string upstream;
};
using MediaSource = std::variant<FilesIn, PassedOnTo>;

// nginx over https on a free loopback port, as the host a service's
// pictures and recordings come from: it answers range requests, and logs
// every answer with the protocol it was asked over ("HTTP/1.0", "HTTP/1.1",
// "HTTP/2.0") and its status.
class NginxMediaHost final {
public:
    NginxMediaHost(const MediaSource& source, HttpVersion version,
                   const ServerCertificate& certificate);

    bool running() const { return m_nginx && m_nginx->running(); }
    // "127.0.0.1:<port>", and "https://127.0.0.1:<port>".
    std::string host() const;
    std::string origin() const;
    // Waits until nginx logged an answer to a request whose path starts with
    // `path` and whose line holds `detail` ("protocol=HTTP/2.0", "status=206").
    bool logged(std::string_view path, std::string_view detail);

private:
    ScratchFolder m_folder;
    int m_port = 0;
    std::optional<NginxProcess> m_nginx;
};

} // namespace velluno::test_support
