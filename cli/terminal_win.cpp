#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "cli/terminal.h"
#include "core/unique_resource.h"
#include "core/wide_text.h"

namespace {

using UniqueArgumentBlock = UniqueResource<ClosedBy<LPWSTR*, &::LocalFree>>;

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    const UniqueArgumentBlock wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!wide)  // only when memory runs out; the ANSI arguments are then the best there is
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        std::string utf8;
        FromWide(CP_UTF8, false, wide.get()[i], utf8);
        arguments.push_back(std::move(utf8));
    }
    return arguments;
}

// A console gets the text as UTF-16, which shows whatever its code page; a pipe or file gets the
// console's code page (or the ANSI one when there is no console), unknown characters as '?'.
bool WriteTerminal(std::FILE* stream, std::string_view utf8) {
    std::wstring wide;
    ToWide(CP_UTF8, 0, utf8, wide);
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    const UINT consolePage = ::GetConsoleOutputCP();
    std::string bytes;
    FromWide(consolePage != 0 ? consolePage : CP_ACP, false, wide, bytes);
    return WriteBytes(stream, bytes);
}

void UseBinaryStdout() {
    _setmode(_fileno(stdout), _O_BINARY);
}
