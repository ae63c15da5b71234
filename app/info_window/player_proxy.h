#pragma once

#include <string>
#include <string_view>

namespace velluno {

// What the player's web source is told for `address`: the proxy an exchange
// with it would go through (net/environment_proxy: https_proxy for https,
// http_proxy for http, all_proxy in their stead, no_proxy respected), as an
// address, or "direct://" when it goes direct.
std::string web_source_proxy(std::string_view address);

// While it lives, every web source that GStreamer's address reader
// (uridecodebin, which the player builds on) sets up in this process is told
// its proxy by web_source_proxy. Left alone, the source would take http_proxy
// for every address, https ones and those no_proxy exempts included, and
// ignore the other variables.
class PlayerProxy final {
public:
    PlayerProxy();
    ~PlayerProxy();
    PlayerProxy(const PlayerProxy&) = delete;
    PlayerProxy& operator=(const PlayerProxy&) = delete;

private:
    unsigned int m_signal = 0;
    unsigned long m_hook = 0;
};

} // namespace velluno
