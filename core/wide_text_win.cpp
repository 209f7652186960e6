/*
 * Converts text by way of UTF-16 with the Windows calls. Each direction calls the system twice,
 * first to measure and then to fill a buffer of that size, and ConvertCodePage chains the two.
 */
#include "core/wide_text.h"

bool ToWide(UINT codePage, DWORD flags, std::string_view text, std::wstring& wide) {
    wide.clear();
    // The system call returns 0 for empty input, which would look like a failure below.
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length) == length;
}

// UTF-8 takes no default-character argument.
bool FromWide(UINT codePage, bool strict, std::wstring_view wide, std::string& text) {
    text.clear();
    if (wide.empty())
        return true;
    const int size = static_cast<int>(wide.size());
    // Without this flag a lookalike could replace a missing character without usedDefault being
    // set.
    const DWORD flags = strict && codePage != CP_UTF8 ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = strict && codePage != CP_UTF8 ? &usedDefault : nullptr;
    const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    if (::WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, usedDefaultOut) !=
        length)
        return false;
    // Stays FALSE unless the system was given the pointer, so non-strict calls accept default
    // characters.
    return !usedDefault;
}

bool ConvertCodePage(UINT from, UINT to, std::string_view in, std::string& out) {
    std::wstring wide;
    return ToWide(from, MB_ERR_INVALID_CHARS, in, wide) && FromWide(to, true, wide, out);
}
