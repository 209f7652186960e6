#include "core/path.h"

namespace {

// Lead bytes of the code page's two-byte characters; 0xA1 to 0xDF are one-byte katakana.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

// Walks a character at a time: taking a trail byte for a backslash would cut a Japanese name in half.
// A lead byte at the very end stands alone.
std::string FolderOf(const char* path) {
    const char* lastBackslash = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\')
            lastBackslash = p;
        else if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
            ++p;
    }
    return lastBackslash ? std::string(path, lastBackslash) : std::string(path);
}
