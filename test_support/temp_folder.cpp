#include "test_support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

TempFolder::TempFolder() {
    // <chrono> does not compile with the CP932 execution character set, hence no time stamp.
    std::random_device random;
    const std::string name = "kolvane-test-" + std::to_string(random()) + "-" + std::to_string(random());
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
#ifdef _WIN32
    // The temporary folder may be given in short (8.3) names; a program sees its own path in long ones.
    std::wstring longPath(MAX_PATH, L'\0');
    const DWORD length = ::GetLongPathNameW(m_path.c_str(), longPath.data(), MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        m_path = longPath.substr(0, length);
#endif
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Folder() const {
    return m_path.string();
}

// Joined as bytes: the library would convert a name in the ANSI code page on Windows.
std::string TempFolder::Path(std::string_view name) const {
    return Folder() + static_cast<char>(std::filesystem::path::preferred_separator) + std::string(name);
}

// Writes through the C runtime so that names in the ANSI code page reach the file system unchanged. A name
// with a slash ("site/tekisei.csv") gets its folders first.
std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = Path(name);
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
        std::filesystem::create_directories(Path(name.substr(0, slash)));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

std::vector<std::string> FolderEntries(const TempFolder& folder) {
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
