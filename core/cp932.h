#pragma once

#include <string>
#include <string_view>

// Table texts are code page 932 bytes. These convert them to and from UTF-8 for files, the clipboard
// and terminals; one implementation per platform: glibc's iconv, or the Win32 conversions.

// Strict conversions: false when any byte or character has no counterpart.
bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8);
bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932);

// As Utf8ToCp932Strict, and also false when the code page 932 text would not convert back to the same
// UTF-8 (a character that only maps one way), so that a text read this way writes back byte for byte.
bool Utf8ToCp932Exact(std::string_view utf8, std::string& cp932);
