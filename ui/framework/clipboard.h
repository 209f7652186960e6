#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Text on the system clipboard, as other programs put and take it.
//   PutClipboardText(window, cp932);               // Unicode text and code page 932 text
//   if (auto utf8 = ClipboardTextUtf8(window)) ...

// Replaces the clipboard's contents with the text as CF_UNICODETEXT and, byte for byte, as CF_TEXT.
bool PutClipboardText(HWND owner, std::string_view cp932);
// The clipboard's Unicode text as UTF-8 (the system makes it from any other text); nothing when the
// clipboard holds no text or cannot be opened.
std::optional<std::string> ClipboardTextUtf8(HWND owner);
bool ClipboardHasText();
