#pragma once

#include "app/reading/answer_checks.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

namespace velluno {

// The largest recording that is saved: a larger one is refused before
// anything is written.
inline constexpr std::uint64_t kMaxSavedRecordingBytes = std::uint64_t{2} * 1024 * 1024 * 1024;

// How far a save has come, written by its worker and read by the window.
struct SaveProgress {
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::int64_t> length{-1}; // -1 until the answer announces one
};

// Why the recording could not be written where the user chose.
enum class WriteFailureKind {
    disk_full,     // the disk ran out of space
    no_permission, // the folder takes no new files
    folder_gone,   // the folder was removed while the recording came
    too_large,     // above kMaxSavedRecordingBytes
    incomplete,    // fewer or more bytes than the answer announced
    write_failed,  // anything else the file system refused
};

struct WriteFailure {
    WriteFailureKind kind = WriteFailureKind::write_failed;
    QString folder;
    QString detail; // the system's own words for write_failed
    std::uint64_t received = 0;
    std::uint64_t expected = 0; // the announced length, for incomplete
};

using SaveFailure = std::variant<FetchFailure, WriteFailure>;

struct RecordingSave {
    // Never set by a save that failed: then nothing is left at the path.
    std::optional<SaveFailure> failure;
};

// Streams the recording at `address` into `path` through a temporary file in
// the same folder, which takes the path only once the whole recording has
// come; runs on a worker. Any failure, or a stop requested on `cancel`,
// leaves neither the file nor the temporary file behind.
RecordingSave save_recording(const std::string& address, const QString& path,
                             const std::shared_ptr<SaveProgress>& progress, std::stop_token cancel);

} // namespace velluno
