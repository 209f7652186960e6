#include "cli/terminal.h"

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool WriteTerminal(std::FILE* stream, std::string_view utf8) {
    return WriteBytes(stream, utf8);
}

void UseBinaryStdout() {}
