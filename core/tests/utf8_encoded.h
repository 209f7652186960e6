#pragma once

#include <cstdint>
#include <string>

// The UTF-8 form of a code point of the plane, surrogates included, as a careless encoder writes them.
inline std::string Utf8Encoded(uint32_t point) {
    std::string utf8;
    if (point < 0x80) {
        utf8 += static_cast<char>(point);
    } else if (point < 0x800) {
        utf8 += static_cast<char>(0xC0 | point >> 6);
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | point >> 12);
        utf8 += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (point & 0x3F));
    }
    return utf8;
}
