#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "cli/text_encoding.h"
#include "core/unique_resource.h"

namespace {

constexpr UINT kTableCodePage = 932;

bool ToWide(UINT codePage, DWORD flags, std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length) == length;
}

// With `strict`, a character that the code page lacks fails instead of becoming a default character.
// UTF-8 takes no default-character argument.
bool FromWide(UINT codePage, bool strict, std::wstring_view wide, std::string& text) {
    text.clear();
    if (wide.empty())
        return true;
    const int size = static_cast<int>(wide.size());
    const DWORD flags = strict && codePage != CP_UTF8 ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = strict && codePage != CP_UTF8 ? &usedDefault : nullptr;
    const int length = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    if (::WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, usedDefaultOut) !=
        length)
        return false;
    return !usedDefault;
}

bool Convert(UINT from, UINT to, std::string_view in, std::string& out) {
    std::wstring wide;
    return ToWide(from, MB_ERR_INVALID_CHARS, in, wide) && FromWide(to, true, wide, out);
}

using UniqueArgumentBlock = UniqueResource<ClosedBy<LPWSTR*, &::LocalFree>>;

}  // namespace

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8) {
    return Convert(kTableCodePage, CP_UTF8, cp932, utf8);
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932) {
    return Convert(CP_UTF8, kTableCodePage, utf8, cp932);
}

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

bool Utf8ToPath(std::string_view utf8, std::string& path) {
    return Convert(CP_UTF8, CP_ACP, utf8, path);
}

std::string PathToUtf8(std::string_view path) {
    std::wstring wide;
    std::string utf8;
    ToWide(CP_ACP, 0, path, wide);
    FromWide(CP_UTF8, false, wide, utf8);
    return utf8;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + std::string(name);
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
