#pragma once

#ifdef _WIN32

#include <windows.h>

#include <string>
#include <string_view>

// Text between a code page and UTF-16 (Windows only). `flags` go to MultiByteToWideChar as they are
// (MB_ERR_INVALID_CHARS makes a byte without a character fail). With `strict`, a character that the
// code page lacks fails instead of becoming a default character. False when the conversion fails.
bool ToWide(UINT codePage, DWORD flags, std::string_view text, std::wstring& wide);
bool FromWide(UINT codePage, bool strict, std::wstring_view wide, std::string& text);
// Strictly from one code page to another through UTF-16: false when a byte or a character has no
// counterpart.
bool ConvertCodePage(UINT from, UINT to, std::string_view in, std::string& out);

#endif
