/*
 * Typed paths go from UTF-8 to the ANSI code page and may be refused, while PathToUtf8 returns
 * through wide text and reports no failure.
 */
#include <windows.h>

#include "cli/text_encoding.h"
#include "core/wide_text.h"

bool Utf8ToPath(std::string_view utf8, std::string& path) {
    return ConvertCodePage(CP_UTF8, CP_ACP, utf8, path);
}

std::string PathToUtf8(std::string_view path) {
    std::wstring wide;
    std::string utf8;
    ToWide(CP_ACP, 0, path, wide);
    FromWide(CP_UTF8, false, wide, utf8);
    return utf8;
}
