#include "cli/text_encoding.h"

namespace {

void AppendEscapedByte(unsigned char byte, std::string& out) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// The whole text converts at once in the normal case; only a text with a bad byte is walked character
// by character, so that the rest of it still reads.
std::string Cp932ToUtf8(std::string_view cp932) {
    std::string utf8;
    if (Cp932ToUtf8Strict(cp932, utf8))
        return utf8;
    utf8.clear();
    WalkCp932(
        cp932, [&utf8](std::string_view piece) { utf8 += piece; },
        [&utf8](unsigned char byte) { AppendEscapedByte(byte, utf8); });
    return utf8;
}

// The second byte's range decides the overlong forms (E0, F0), the surrogates (ED) and the end of
// Unicode (F4).
size_t Utf8CharacterLength(std::string_view text) {
    if (text.empty())
        return 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    const unsigned char second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(text[k])))
            return 0;
    }
    return length;
}

std::string DisplayText(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        const size_t length = Utf8CharacterLength(utf8.substr(i));
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
        if (length == 0 || byte < 0x20 || byte == 0x7F || c1) {
            const size_t escaped = length == 0 ? 1 : length;
            for (size_t k = 0; k < escaped; ++k)
                AppendEscapedByte(static_cast<unsigned char>(utf8[i + k]), shown);
            i += escaped;
        } else {
            shown.append(utf8, i, length);
            i += length;
        }
    }
    return shown;
}
