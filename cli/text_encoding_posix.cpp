/*
 * Paths are the same bytes on both sides here, so Utf8ToPath cannot refuse one.
 */
#include "cli/text_encoding.h"

bool Utf8ToPath(std::string_view utf8, std::string& path) {
    path.assign(utf8);
    return true;
}

std::string PathToUtf8(std::string_view path) {
    return std::string(path);
}
