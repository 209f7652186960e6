#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"

// Table texts are code page 932 bytes, and kolvane-plan writes them so. Text meant for a person or a
// script (terminal messages, JSON) is UTF-8 inside this program; only WriteTerminal turns it into the
// terminal's encoding. The strict conversions are core's (core/cp932.h).

// Keeps every byte visible: a byte that does not decode becomes the four characters \xNN.
std::string Cp932ToUtf8(std::string_view cp932);

// A UTF-8 message in both languages: the Japanese text (a code page 932 literal), what it is about (UTF-8,
// may be empty), then the English text in parentheses: "<japanese><subject> (<english>)".
std::string TerminalMessage(std::string_view japanese, std::string_view subject, std::string_view english);

// The command line as UTF-8; on Windows read from the wide command line, so nothing is lost to the
// ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A typed path in the bytes the file functions take: unchanged on Linux, the ANSI code page on
// Windows. False when the path holds a character that has no such form.
bool Utf8ToPath(std::string_view utf8, std::string& path);
std::string PathToUtf8(std::string_view path);

// Folder and file name joined with the platform's separator, as the window program joins them.
std::string JoinPath(std::string_view folder, std::string_view name);

// Bytes to a stream unchanged, then flushed. False when the write or the flush fails.
bool WriteBytes(std::FILE* stream, std::string_view bytes);

// UTF-8 text to a terminal stream in the terminal's encoding. False when the write fails.
bool WriteTerminal(std::FILE* stream, std::string_view utf8);

// Standard output passes bytes through unchanged (no line-end translation on Windows).
void UseBinaryStdout();
