/*
 * Wraps one libcurl easy handle whose write callback fills m_body: each get clears the body, sets
 * the address, performs the transfer and returns that same buffer.
 */
#include "bench/raw_client.h"

namespace velluno::bench {

RawClient::RawClient() : m_handle(curl_easy_init()) {
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &RawClient::write);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(m_handle, CURLOPT_ACCEPT_ENCODING, "");
}

RawClient::~RawClient() {
    curl_easy_cleanup(m_handle);
}

const std::string& RawClient::get(const std::string& url) {
    m_body.clear();
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    curl_easy_perform(m_handle);
    return m_body;
}

// Curl hands data in units of the first size argument, which is 1, so the last argument is the
// byte count; returning it tells curl every byte was taken.
std::size_t RawClient::write(char* data, std::size_t, std::size_t size, void* body) {
    static_cast<std::string*>(body)->append(data, size);
    return size;
}

} // namespace velluno::bench
