#include "engine/number.h"

#include <limits>

#include "core/code_page.h"

namespace {

// The C locale's isspace, spelled out so that bytes of multi-byte characters never count as blanks.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');  // tab, line feed, vertical tab, form feed, return
}

// Digits 1 to 9, in ASCII or full width (0x8250 to 0x8258); a zero alone is a real 0. Walked by
// characters, since a trail byte may equal an ASCII digit's neighbours.
bool HoldsNonZeroDigit(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= '1' && byte <= '9')
            return true;
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            const unsigned char trail = static_cast<unsigned char>(text[++i]);
            if (byte == 0x82 && trail >= 0x50 && trail <= 0x58)
                return true;
        }
    }
    return false;
}

}  // namespace

// The C library's atoi is undefined for out-of-range values and differs between runtimes there, so
// both builds use this one: blanks, an optional sign, then digits up to the first other character.
int32_t CellNumber(std::string_view text) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // A lone digit, the common cell, needs none of the rules below.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        return text[0] - '0';
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulating the magnitude up to one past kMax is enough to know that it saturates.
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kMax + 1)
            magnitude = kMax + 1;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > kMax)
        return static_cast<int32_t>(kMax);
    if (value < kMin)
        return static_cast<int32_t>(kMin);
    return static_cast<int32_t>(value);
}

bool ReadsAsZeroButHoldsDigit(std::string_view text) {
    return HoldsNonZeroDigit(text) && CellNumber(text) == 0;
}
