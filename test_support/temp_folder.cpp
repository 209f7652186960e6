#include "test_support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

CTempFolder::CTempFolder() {
    // <chrono> does not compile with the CP932 execution character set, hence no time stamp.
    std::random_device random;
    const std::string name = "kolvane-test-" + std::to_string(random()) + "-" + std::to_string(random());
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

CTempFolder::~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string CTempFolder::Folder() const {
    return m_path.string();
}

// Joined as bytes: the library would convert a name in the ANSI code page on Windows.
std::string CTempFolder::Path(std::string_view name) const {
    return Folder() + static_cast<char>(std::filesystem::path::preferred_separator) + std::string(name);
}

// Writes through the C runtime so that names in the ANSI code page reach the file system unchanged.
std::string CTempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = Path(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

std::vector<std::string> FolderEntries(const CTempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
