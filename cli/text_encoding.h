#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/cp932.h"

// Table texts are code page 932 bytes, and kolvane-plan writes them so. Text meant for a person or a
// script (terminal messages, JSON) is UTF-8 inside this program; only the terminal output (see
// cli/terminal.h) turns it into the terminal's encoding. The strict conversions are core's
// (core/cp932.h); the path conversions have one implementation per platform.

// Keeps every byte visible: a byte that does not decode becomes the four characters \xNN.
std::string Cp932ToUtf8(std::string_view cp932);

// Walks `cp932` as Cp932ToUtf8 does: `piece(utf8)` for each run that converts, `bad(byte)` for each byte
// that does not decode.
template <typename Piece, typename Bad>
void WalkCp932(std::string_view cp932, const Piece& piece, const Bad& bad) {
    std::string utf8;
    size_t i = 0;
    while (i < cp932.size()) {
        const unsigned char byte = static_cast<unsigned char>(cp932[i]);
        if (byte < 0x80) {
            size_t end = i + 1;
            while (end < cp932.size() && static_cast<unsigned char>(cp932[end]) < 0x80)
                ++end;
            piece(cp932.substr(i, end - i));
            i = end;
            continue;
        }
        const size_t length = IsLeadByte(byte) && i + 1 < cp932.size() ? 2 : 1;
        if (Cp932ToUtf8Strict(cp932.substr(i, length), utf8)) {
            piece(std::string_view(utf8));
            i += length;
        } else {
            bad(byte);
            ++i;
        }
    }
}

// The length of the valid UTF-8 character at the start of `text` (no overlong form, no surrogate, at
// most U+10FFFF), or 0 when its first byte starts none.
size_t Utf8CharacterLength(std::string_view text);

// A UTF-8 text as one line for a person: every control character (C0, DEL and, in UTF-8, C1) and every
// byte that is not part of a valid UTF-8 character becomes the four characters \xNN, byte by byte, so
// that no name or cell can break a line, forge one or reach the terminal as an escape sequence.
std::string DisplayText(std::string_view utf8);

// A typed path in the bytes the file functions take: unchanged on Linux, the ANSI code page on
// Windows. False when the path holds a character that has no such form.
bool Utf8ToPath(std::string_view utf8, std::string& path);
std::string PathToUtf8(std::string_view path);
