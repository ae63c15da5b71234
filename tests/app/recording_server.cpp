#include "tests/app/recording_server.h"

#include <QFile>

#include <array>
#include <utility>

namespace velluno::test {

namespace {

constexpr auto kLoopback = "127.0.0.1";

struct TypedExtension {
    const char* extension;
    const char* content_type;
};

constexpr std::array kContentTypes{
    TypedExtension{".m4a", "audio/mp4"}, TypedExtension{".mp3", "audio/mpeg"},
    TypedExtension{".mp4", "video/mp4"}, TypedExtension{".ogg", "audio/ogg"},
    TypedExtension{".wav", "audio/wav"},
};
constexpr auto kUnknownType = "application/octet-stream";

std::string answer_head(qsizetype length, const char* content_type) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(content_type) +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

QByteArray recording_bytes(const QString& name) {
    QFile file(QStringLiteral(VELLUNO_TEST_RECORDINGS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* content_type_of(const QString& name) {
    for (const TypedExtension& typed : kContentTypes) {
        if (name.endsWith(QLatin1String(typed.extension))) {
            return typed.content_type;
        }
    }
    return kUnknownType;
}

RecordingServer::RecordingServer() {
    m_server.Get("/(.+)", [](const httplib::Request& request, httplib::Response& response) {
        const QString name = QString::fromStdString(request.matches[1].str());
        const QByteArray recording = recording_bytes(name);
        if (recording.isEmpty()) {
            response.status = 404;
            return;
        }
        response.set_content(recording.toStdString(), content_type_of(name));
    });
    m_port = m_server.bind_to_any_port(kLoopback);
    if (m_port > 0) {
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
}

RecordingServer::~RecordingServer() {
    m_server.stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

QUrl RecordingServer::address(const QString& name, const QString& scheme) const {
    return QUrl(scheme + QStringLiteral("://") + host() + QLatin1Char('/') + name);
}

QString RecordingServer::host() const {
    return QStringLiteral("%1:%2").arg(QLatin1String(kLoopback)).arg(m_port);
}

std::string whole_answer(const QByteArray& recording, const char* content_type) {
    return answer_head(recording.size(), content_type) + recording.toStdString();
}

std::string cut_off_answer(const QByteArray& recording, const char* content_type) {
    return answer_head(recording.size(), content_type) +
           recording.first(recording.size() / 2).toStdString();
}

} // namespace velluno::test
