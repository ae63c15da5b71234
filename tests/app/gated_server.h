#pragma once

#include <QUrl>

#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>

namespace velluno::test {

// Serves one body at every path on loopback, with its Content-Type and
// Content-Length: the first half at once, the rest only when the test opens
// the gate, or never, with the connection closed, when it cuts the answer.
class GatedServer final {
public:
    GatedServer(std::string body, std::string content_type);
    ~GatedServer();
    GatedServer(const GatedServer&) = delete;
    GatedServer& operator=(const GatedServer&) = delete;

    bool running() const { return m_port > 0; }
    QUrl address(const QString& path) const;

    void open_gate();
    void cut();

private:
    enum class Gate { shut, open, cut };

    bool send(std::size_t offset, httplib::DataSink& sink);
    Gate wait_at_gate();

    std::string m_body;
    std::string m_content_type;
    std::mutex m_mutex;
    std::condition_variable m_gate_moved;
    Gate m_gate = Gate::shut;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace velluno::test
