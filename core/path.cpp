#include "core/path.h"

namespace {

// Lead bytes of the code page's two-byte characters; 0xA1 to 0xDF are one-byte katakana.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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
