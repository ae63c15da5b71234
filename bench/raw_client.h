#pragma once

#include <curl/curl.h>
#include <string>

namespace velluno::bench {

// Raw libcurl, the peer the program's flows are measured against: one easy
// handle kept for every GET, so connections are reused as the program reuses
// them.
class RawClient final {
public:
    RawClient();
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // The body of the answer, valid until the next GET.
    const std::string& get(const std::string& url);

private:
    static std::size_t write(char* data, std::size_t, std::size_t size, void* body);

    CURL* m_handle;
    std::string m_body;
};

} // namespace velluno::bench
