#include "cli/text_encoding.h"

#include "core/code_page.h"

namespace {

void AppendEscapedByte(unsigned char byte, std::string& out) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

// The whole text converts at once in the normal case; only a text with a bad byte is walked character
// by character, so that the rest of it still reads.
std::string Cp932ToUtf8(std::string_view cp932) {
    std::string utf8;
    if (Cp932ToUtf8Strict(cp932, utf8))
        return utf8;
    utf8.clear();
    std::string piece;
    size_t i = 0;
    while (i < cp932.size()) {
        const unsigned char byte = static_cast<unsigned char>(cp932[i]);
        const size_t length = IsLeadByte(byte) && i + 1 < cp932.size() ? 2 : 1;
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
            ++i;
        } else {
            if (Cp932ToUtf8Strict(cp932.substr(i, length), piece)) {
                utf8 += piece;
                i += length;
            } else {
                AppendEscapedByte(byte, utf8);
                ++i;
            }
        }
    }
    return utf8;
}
