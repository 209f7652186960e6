#pragma once

#include <string>
#include <string_view>

#include "core/cp932.h"

// Table texts are code page 932 bytes, and kolvane-plan writes them so. Text meant for a person or a
// script (terminal messages, JSON) is UTF-8 inside this program; only the terminal output (see
// cli/terminal.h) turns it into the terminal's encoding. The strict conversions are core's
// (core/cp932.h); the path conversions have one implementation per platform.

// Keeps every byte visible: a byte that does not decode becomes the four characters \xNN.
std::string Cp932ToUtf8(std::string_view cp932);

// A typed path in the bytes the file functions take: unchanged on Linux, the ANSI code page on
// Windows. False when the path holds a character that has no such form.
bool Utf8ToPath(std::string_view utf8, std::string& path);
std::string PathToUtf8(std::string_view path);
