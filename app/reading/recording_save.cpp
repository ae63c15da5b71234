#include "app/reading/recording_save.h"

#include "net/streamed_download.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace velluno {

namespace {

// Why `file` failed, seen from its folder.
WriteFailure write_failure(const QFileDevice& file, const QString& folder) {
    WriteFailure failure;
    failure.folder = folder;
    if (!QDir(folder).exists()) {
        failure.kind = WriteFailureKind::folder_gone;
    } else if (file.error() == QFileDevice::ResourceError) {
        failure.kind = WriteFailureKind::disk_full;
    } else if (!QFileInfo(folder).isWritable()) {
        failure.kind = WriteFailureKind::no_permission;
    } else {
        failure.detail = file.errorString();
    }
    return failure;
}

WriteFailure failure_of_kind(WriteFailureKind kind, const QString& folder) {
    WriteFailure failure;
    failure.kind = kind;
    failure.folder = folder;
    return failure;
}

// The body into a QSaveFile opened at its first byte, so that an answer that
// fails before it leaves nothing behind.
class SaveFileSink final : public DownloadSink {
public:
    SaveFileSink(const QString& path, std::shared_ptr<SaveProgress> progress)
        : m_file(path), m_folder(QFileInfo(path).absolutePath()), m_progress(std::move(progress)) {}

    bool begin(const DownloadHead& head) override {
        m_length = head.length;
        if (m_length && *m_length > kMaxSavedRecordingBytes) {
            m_failure = failure_of_kind(WriteFailureKind::too_large, m_folder);
            return false;
        }
        if (m_length) {
            m_progress->length.store(static_cast<std::int64_t>(*m_length));
        }
        // The pieces are large; each goes to disk as it comes, and a write
        // that fails says why at once.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            m_failure = write_failure(m_file, m_folder);
            return false;
        }
        return true;
    }

    bool take(std::string_view piece) override {
        if (m_received + piece.size() > kMaxSavedRecordingBytes) {
            m_failure = failure_of_kind(WriteFailureKind::too_large, m_folder);
            return false;
        }
        // A disk that fills up takes part of a write; the next write tells why.
        for (std::string_view left = piece; !left.empty();) {
            const qint64 written = m_file.write(left.data(), static_cast<qint64>(left.size()));
            if (written <= 0) {
                m_failure = write_failure(m_file, m_folder);
                return false;
            }
            left.remove_prefix(static_cast<std::size_t>(written));
        }
        m_received += piece.size();
        m_progress->received.store(m_received);
        return true;
    }

    // The whole recording, as announced, takes the path.
    std::optional<WriteFailure> commit() {
        if (m_length && *m_length != m_received) {
            WriteFailure failure = failure_of_kind(WriteFailureKind::incomplete, m_folder);
            failure.received = m_received;
            failure.expected = *m_length;
            return failure;
        }
        if (!m_file.commit()) {
            return write_failure(m_file, m_folder);
        }
        return std::nullopt;
    }

    std::optional<WriteFailure> failure() const { return m_failure; }

private:
    // Dropped uncommitted, it removes its temporary file.
    QSaveFile m_file;
    QString m_folder;
    std::shared_ptr<SaveProgress> m_progress;
    std::optional<std::uint64_t> m_length;
    std::uint64_t m_received = 0;
    std::optional<WriteFailure> m_failure;
};

FetchFailure exchange_failure(ExchangeFailureKind kind) {
    return FetchFailure{velluno::failure_of_kind(kind)};
}

} // namespace

RecordingSave save_recording(const std::string& address, const QString& path,
                             const std::shared_ptr<SaveProgress>& progress,
                             std::stop_token cancel) {
    SaveFileSink sink(path, progress);
    const DownloadOutcome outcome = stream_download(address, sink, cancel);
    if (outcome.stopped_by_sink && sink.failure()) {
        return {.failure = SaveFailure{*sink.failure()}};
    }
    if (outcome.failure) {
        return {.failure = SaveFailure{FetchFailure{*outcome.failure}}};
    }
    if (cancel.stop_requested()) {
        return {.failure = SaveFailure{exchange_failure(ExchangeFailureKind::cancelled)}};
    }
    if (std::optional<WriteFailure> failure = sink.commit()) {
        return {.failure = SaveFailure{std::move(*failure)}};
    }
    return {};
}

} // namespace velluno
