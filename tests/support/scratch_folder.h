#pragma once

#include <filesystem>
#include <string_view>

namespace velluno::test_support {

// A fresh folder under the system's temporary folder, removed with all it
// holds when this object goes: where a test writes a server's configuration,
// logs and temporary files.
class ScratchFolder final {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !m_path.empty(); }
    const std::filesystem::path& path() const { return m_path; }
    // Writes `content` to `name` in the folder; the file's path.
    std::filesystem::path write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path m_path;
};

} // namespace velluno::test_support
