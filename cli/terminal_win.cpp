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
    _setmode(_fileno(stdin), _O_BINARY);
}

std::string SystemReason(int code) {
    if (code == 0)
        return {};
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const UniqueResource<ClosedBy<wchar_t*, &::LocalFree>> owned(text);
    if (length == 0)
        return "error " + std::to_string(code);
    std::wstring_view wide(text, length);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.remove_suffix(1);
    std::string utf8;
    FromWide(CP_UTF8, false, wide, utf8);
    return utf8;
}

void UseLocaleMessages() {}
