#include "cli/terminal.h"

#include "cli/text_encoding.h"

std::string TerminalMessage(std::string_view japanese, std::string_view subject, std::string_view english) {
    std::string message = Cp932ToUtf8(japanese);
    message += subject;
    message += " (";
    message += english;
    message += ')';
    return message;
}

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}
