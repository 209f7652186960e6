#pragma once

// Lead bytes of code page 932's two-byte characters; 0xA1 to 0xDF are one-byte katakana. A trail byte
// can look like ASCII (0x5C is a backslash), so a scan for one byte steps over whole characters.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
