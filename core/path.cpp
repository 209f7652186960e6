#include "core/path.h"

#include "core/code_page.h"

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr std::string_view kSeparators = "\\/";
#else
constexpr char kSeparator = '/';
constexpr std::string_view kSeparators = "/";
#endif

// Walks a character at a time: taking a trail byte for a backslash would cut a Japanese name in half.
// A lead byte at the very end stands alone. Null when there is no backslash.
const char* LastBackslash(const char* path) {
    const char* last = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\')
            last = p;
        else if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
            ++p;
    }
    return last;
}

}  // namespace

std::string FolderOf(const char* path) {
    const char* const last = LastBackslash(path);
    return last ? std::string(path, last) : std::string(path);
}

std::string NameOf(const char* path) {
    const char* const last = LastBackslash(path);
    return last ? std::string(last + 1) : std::string(path);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && kSeparators.find(path.back()) == std::string_view::npos)
        path += kSeparator;
    return path.append(name);
}
