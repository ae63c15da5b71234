/*
 * Serves one body from a cpp-httplib server on loopback, listening on a thread started by the
 * constructor. The test thread and the server's handler threads share the gate state under
 * m_mutex. The content provider sends the first half of the body at once, then blocks in
 * wait_at_gate until open_gate or cut moves the gate. The destructor cuts before stopping, so a
 * blocked provider returns and the join can finish.
 */
#include "tests/app/gated_server.h"

#include <QString>

namespace velluno::test {

namespace {
constexpr auto kLoopback = "127.0.0.1";
} // namespace

GatedServer::GatedServer(std::string body, std::string content_type)
    : m_body(std::move(body)), m_content_type(std::move(content_type)) {
    m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            m_body.size(), m_content_type,
            [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return send(offset, sink);
            });
    });
    // The listening thread starts only when binding succeeded, so the destructor joins only a
    // thread that exists.
    m_port = m_server.bind_to_any_port(kLoopback);
    if (m_port > 0) {
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
}

// A connection still waiting at the gate is let go, cut.
GatedServer::~GatedServer() {
    cut();
    m_server.stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

QUrl GatedServer::address(const QString& path) const {
    return QUrl(
        QStringLiteral("http://%1:%2%3").arg(QLatin1String(kLoopback)).arg(m_port).arg(path));
}

void GatedServer::open_gate() {
    const std::lock_guard lock(m_mutex);
    m_gate = Gate::open;
    m_gate_moved.notify_all();
}

void GatedServer::cut() {
    const std::lock_guard lock(m_mutex);
    // An opened gate stays open; cut only closes a gate that is still shut.
    if (m_gate == Gate::shut) {
        m_gate = Gate::cut;
    }
    m_gate_moved.notify_all();
}

bool GatedServer::send(std::size_t offset, httplib::DataSink& sink) {
    // With a body of 11 bytes, half is 5: the call at offset 0 writes 5 bytes, and the call at
    // offset 5 waits at the gate, then writes the remaining 6.
    const std::size_t half = m_body.size() / 2;
    if (offset < half) {
        return sink.write(m_body.data() + offset, half - offset);
    }
    if (wait_at_gate() == Gate::cut) {
        // Returning false ends the provider without the rest of the body, so the answer falls
        // short of its Content-Length.
        return false;
    }
    return sink.write(m_body.data() + offset, m_body.size() - offset);
}

GatedServer::Gate GatedServer::wait_at_gate() {
    std::unique_lock lock(m_mutex);
    m_gate_moved.wait(lock, [this] { return m_gate != Gate::shut; });
    return m_gate;
}

} // namespace velluno::test
