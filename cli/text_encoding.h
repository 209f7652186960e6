#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Table texts are code page 932 bytes and are never converted in files. Text meant for a person or a
// script (terminal messages, JSON) is UTF-8 inside this program; only WriteTerminal turns it into the
// terminal's encoding. One implementation per platform: glibc's iconv, or the Win32 conversions.

// Strict conversions: false when any byte or character has no counterpart.
bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8);
bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932);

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

// The system's own words for an error code (errno on Linux, GetLastError on Windows), UTF-8, in the
// language of the user's locale; empty for 0.
std::string SystemReason(int code);

// Messages in the locale's language where the system has them (strerror's texts); nothing on Windows,
// where FormatMessage follows the user's language by itself.
void UseLocaleMessages();

// Standard output and input pass bytes through unchanged (no line-end translation on Windows).
void UseBinaryStdout();
