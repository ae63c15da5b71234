/*
 * Creates a uniquely named folder under the temporary folder, writes files into it, and removes it
 * with its contents on destruction.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace velluno::test_support {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "velluno-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on any failure m_path stays empty, so made() is false.
    if (!error && mkdtemp(pattern.data()) != nullptr) {
        m_path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (made()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::filesystem::path ScratchFolder::write(std::string_view name, std::string_view content) const {
    std::filesystem::path file = m_path / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

} // namespace velluno::test_support
