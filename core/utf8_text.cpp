#include "core/utf8_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/cp932.h"

namespace {

// Each code point of the Basic Multilingual Plane, the only one code page 932 reaches: its code (a
// single byte, or lead byte * 256 + trail byte), 0 for none.
using CodeTable = std::array<uint16_t, 0x10000>;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of a UTF-8 text that holds exactly one character of the plane; 0 for any other text.
uint32_t OnlyCodePoint(std::string_view utf8) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    if (utf8.size() == 1 && byte(0) < 0x80)
        return byte(0);
    if (utf8.size() == 2 && IsContinuation(byte(1)))
        return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    if (utf8.size() == 3 && IsContinuation(byte(1)) && IsContinuation(byte(2)))
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    return 0;
}

// A code that converts to one character, which converts back to the same code, belongs to that
// character; the other codes of a character that several codes convert to are no counterpart of it.
void AddCode(CodeTable& table, uint16_t code) {
    std::string cp932;
    if (code > 0xFF)
        cp932 += static_cast<char>(code >> 8);
    cp932 += static_cast<char>(code & 0xFF);
    std::string utf8, back;
    if (!Cp932ToUtf8Strict(cp932, utf8) || !Utf8ToCp932Strict(utf8, back) || back != cp932)
        return;
    if (const uint32_t point = OnlyCodePoint(utf8); point >= 0x80 && point < table.size())
        table[point] = code;
}

const CodeTable& Codes() {
    static const std::unique_ptr<const CodeTable> table = [] {
        auto made = std::make_unique<CodeTable>();
        for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) {
                AddCode(*made, static_cast<uint16_t>(lead));
                continue;
            }
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail != 0x7F)
                    AddCode(*made, static_cast<uint16_t>(lead << 8 | trail));
            }
        }
        return std::unique_ptr<const CodeTable>(std::move(made));
    }();
    return *table;
}

constexpr uint64_t kHighBits = 0x8080808080808080u;

// Converts from `in` to `end`, writing from `out` on, which never overtakes `in` as no character grows;
// each ASCII run goes a word at a time. At a byte that is no part of valid UTF-8 or a character without
// a code, stops with false; `read` and `written` count the bytes taken and given up to there.
bool Convert(const CodeTable& codes,
             const unsigned char* in,
             const unsigned char* end,
             unsigned char* out,
             size_t& read,
             size_t& written) {
    const unsigned char* const from = in;
    unsigned char* const start = out;
    const auto stop = [&](bool done) {
        read = static_cast<size_t>(in - from);
        written = static_cast<size_t>(out - start);
        return done;
    };
    while (in < end) {
        while (end - in >= 8) {
            uint64_t word;
            std::memcpy(&word, in, sizeof word);
            if (word & kHighBits)
                break;
            std::memcpy(out, &word, sizeof word);
            in += 8;
            out += 8;
        }
        // The bytes before the first one past ASCII, then that character.
        while (in < end && *in < 0x80)
            *out++ = *in++;
        if (in == end)
            break;
        const unsigned char first = *in;
        uint32_t point = 0;
        size_t length = 0;
        if (first >= 0xC2 && first <= 0xDF && end - in >= 2 && IsContinuation(in[1])) {
            point = (first & 0x1Fu) << 6 | (in[1] & 0x3Fu);
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF && end - in >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
            point = (first & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
            length = point < 0x800 ? 0 : 3;  // no overlong form
        }
        const uint16_t code = length != 0 ? codes[point] : 0;
        if (code == 0)
            return stop(false);
        in += length;
        if (code > 0xFF)
            *out++ = static_cast<unsigned char>(code >> 8);
        *out++ = static_cast<unsigned char>(code & 0xFF);
    }
    return stop(true);
}

}  // namespace

// One pass: a text converts in the normal case. At a failure the part already converted is turned back
// into the UTF-8 it came from, which the table's codes guarantee, and put back where it was read.
bool Utf8ToCp932InPlace(char* text, size_t& length, size_t skip) {
    if (skip > length)
        return false;
    const std::string skipped(text, skip);
    auto* const bytes = reinterpret_cast<unsigned char*>(text);
    size_t read = 0;
    size_t written = 0;
    if (Convert(Codes(), bytes + skip, bytes + length, bytes, read, written)) {
        length = written;
        return true;
    }
    std::string original;
    const bool back = Cp932ToUtf8Strict(std::string_view(text, written), original);
    original.insert(0, skipped);
    if (back && original.size() == skip + read)
        std::copy(original.begin(), original.end(), text);
    return false;
}
