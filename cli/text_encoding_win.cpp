#include <windows.h>

#include "cli/text_encoding.h"
#include "core/wide_text.h"

namespace {

constexpr UINT kTableCodePage = 932;

bool Convert(UINT from, UINT to, std::string_view in, std::string& out) {
    std::wstring wide;
    return ToWide(from, MB_ERR_INVALID_CHARS, in, wide) && FromWide(to, true, wide, out);
}

}  // namespace

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8) {
    return Convert(kTableCodePage, CP_UTF8, cp932, utf8);
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932) {
    return Convert(CP_UTF8, kTableCodePage, utf8, cp932);
}

bool Utf8ToPath(std::string_view utf8, std::string& path) {
    return Convert(CP_UTF8, CP_ACP, utf8, path);
}

std::string PathToUtf8(std::string_view path) {
    std::wstring wide;
    std::string utf8;
    ToWide(CP_ACP, 0, path, wide);
    FromWide(CP_UTF8, false, wide, utf8);
    return utf8;
}
