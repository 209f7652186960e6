#include <windows.h>

#include "core/cp932.h"

namespace {

constexpr UINT kTableCodePage = 932;

bool ToWide(UINT codePage, std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) == length;
}

// A character that the code page lacks fails instead of becoming a default character. UTF-8 takes no
// default-character argument.
bool FromWide(UINT codePage, std::wstring_view wide, std::string& text) {
    text.clear();
    if (wide.empty())
        return true;
    const int size = static_cast<int>(wide.size());
    const bool table = codePage != CP_UTF8;
    const DWORD flags = table ? WC_NO_BEST_FIT_CHARS : WC_ERR_INVALID_CHARS;
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    if (::WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr,
                              table ? &usedDefault : nullptr) != length)
        return false;
    return !usedDefault;
}

bool Convert(UINT from, UINT to, std::string_view in, std::string& out) {
    std::wstring wide;
    return ToWide(from, in, wide) && FromWide(to, wide, out);
}

}  // namespace

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8) {
    return Convert(kTableCodePage, CP_UTF8, cp932, utf8);
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932) {
    return Convert(CP_UTF8, kTableCodePage, utf8, cp932);
}
