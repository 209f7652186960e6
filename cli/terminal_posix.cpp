#include "cli/terminal.h"

#include <locale.h>

#include <cstring>

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool WriteTerminal(std::FILE* stream, std::string_view utf8) {
    return WriteBytes(stream, utf8);
}

void UseBinaryStdout() {}

std::string SystemReason(int code) {
    return code == 0 ? std::string() : std::string(std::strerror(code));
}

// Only the messages and the character type: numbers and collation stay as the C locale has them.
void UseLocaleMessages() {
    setlocale(LC_CTYPE, "");
    setlocale(LC_MESSAGES, "");
}
