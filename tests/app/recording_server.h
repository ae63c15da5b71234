#pragma once

// Servers of the test recordings (tones made by tools/recordings/make-recordings
// at build time) for the player tests, on loopback.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <httplib.h>
#include <string>
#include <thread>

namespace velluno::test {

// The bytes of the recording `name` ("tones.m4a", ...) from the build's folder.
QByteArray recording_bytes(const QString& name);

// Serves every recording at "/<name>" as a web server does: with its
// Content-Type and Content-Length, answering range requests. "/missing.m4a"
// and any other name answer 404.
class RecordingServer final {
public:
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    bool running() const { return m_port > 0; }
    QUrl address(const QString& name, const QString& scheme = QStringLiteral("http")) const;
    // "127.0.0.1:<port>".
    QString host() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// The HTTP answer of a server that ignores range requests: the whole
// recording with a 200 status, whatever was asked for.
std::string whole_answer(const QByteArray& recording, const char* content_type);

// An answer that announces the whole recording and breaks off after its first half.
std::string cut_off_answer(const QByteArray& recording, const char* content_type);

// The Content-Type a server gives the recording `name`.
const char* content_type_of(const QString& name);

} // namespace velluno::test
