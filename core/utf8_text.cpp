#include "core/utf8_text.h"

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

// One walk for both passes: the first only checks, the second writes, each ASCII run a word at a time.
// The writing pass never overtakes the reading one, as no character grows.
template <bool kWrite>
bool Convert(const CodeTable& codes,
             const unsigned char* in,
             const unsigned char* end,
             unsigned char* out,
             size_t& written) {
    unsigned char* const start = out;
    while (in < end) {
        while (end - in >= 8) {
            uint64_t word;
            std::memcpy(&word, in, sizeof word);
            if (word & kHighBits)
                break;
            if constexpr (kWrite)
                std::memcpy(out, &word, sizeof word);
            in += 8;
            out += 8;
        }
        if (in == end)
            break;
        const unsigned char first = *in;
        if (first < 0x80) {
            if constexpr (kWrite)
                *out = first;
            ++in;
            ++out;
            continue;
        }
        uint32_t point = 0;
        if (first >= 0xC2 && first <= 0xDF && end - in >= 2 && IsContinuation(in[1])) {
            point = (first & 0x1Fu) << 6 | (in[1] & 0x3Fu);
            in += 2;
        } else if (first >= 0xE0 && first <= 0xEF && end - in >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
            point = (first & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
            if (point < 0x800)
                return false;  // an overlong form
            in += 3;
        } else {
            return false;
        }
        const uint16_t code = codes[point];
        if (code == 0)
            return false;
        if (code > 0xFF) {
            if constexpr (kWrite)
                out[0] = static_cast<unsigned char>(code >> 8);
            ++out;
        }
        if constexpr (kWrite)
            *out = static_cast<unsigned char>(code & 0xFF);
        ++out;
    }
    written = static_cast<size_t>(out - start);
    return true;
}

}  // namespace

bool Utf8ToCp932InPlace(char* text, size_t& length, size_t skip) {
    if (skip > length)
        return false;
    const CodeTable& codes = Codes();
    auto* const bytes = reinterpret_cast<unsigned char*>(text);
    size_t written = 0;
    if (!Convert<false>(codes, bytes + skip, bytes + length, bytes, written))
        return false;
    Convert<true>(codes, bytes + skip, bytes + length, bytes, written);
    length = written;
    return true;
}
