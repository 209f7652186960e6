#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/texts.h"

// What kolvane-plan reads from and writes to its terminal: the command line, messages and the bytes
// of its outputs. One implementation per platform.

// A UTF-8 message in both languages: the Japanese text (a code page 932 literal), what it is about (UTF-8,
// may be empty), then the English text in parentheses: "<japanese><subject> (<english>)".
std::string TerminalMessage(std::string_view japanese, std::string_view subject, std::string_view english);
std::string TerminalMessage(const plan_texts::Bilingual& text, std::string_view subject = {});

// The command line as UTF-8; on Windows read from the wide command line, so nothing is lost to the
// ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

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
