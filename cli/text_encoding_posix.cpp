#include "cli/text_encoding.h"

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool Utf8ToPath(std::string_view utf8, std::string& path) {
    path.assign(utf8);
    return true;
}

std::string PathToUtf8(std::string_view path) {
    return std::string(path);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + std::string(name);
}

bool WriteTerminal(std::FILE* stream, std::string_view utf8) {
    return WriteBytes(stream, utf8);
}

void UseBinaryStdout() {}
