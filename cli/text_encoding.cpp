#include "cli/text_encoding.h"

#include "core/file_access.h"

namespace {

// Lead bytes of two-byte characters in code page 932.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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

std::string TerminalMessage(std::string_view japanese, std::string_view subject, std::string_view english) {
    std::string message = Cp932ToUtf8(japanese);
    message += subject;
    message += " (";
    message += english;
    message += ')';
    return message;
}

// Through the file calls that the tables' writes take too, so that a test can make either fail.
bool WriteBytes(std::FILE* stream, std::string_view bytes) {
    return FileCalls().writeStream(bytes.data(), bytes.size(), stream) == bytes.size() &&
           FileCalls().flushStream(stream);
}
