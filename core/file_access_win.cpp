#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/code_page.h"
#include "core/file_access_platform.h"
#include "core/file_identity.h"
#include "core/handles_win.h"
#include "core/wide_text.h"

namespace {

std::wstring Wide(std::string_view text) {
    std::wstring wide;
    ToWide(CP_ACP, 0, text, wide);
    return wide;
}

std::wstring FullPath(const char* path) {
    std::wstring wide = Wide(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return wide;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
    return full;
}

// Opened for nothing but questions, so that neither sharing nor the file's permissions stand in the way;
// folders open too.
UniqueFileHandle OpenToExamine(const char* path) {
    return UniqueFileHandle(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// NUL and the console have no file index.
std::optional<FileIdentity> IdentityOf(HANDLE file, std::string name) {
    if (GetFileType(file) != FILE_TYPE_DISK) {
        FileIdentity device;
        device.device = true;
        return device;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return FileIdentity{info.dwVolumeSerialNumber, index, std::move(name)};
}

// The position after the last separator; the second byte of a two-byte character is never one.
size_t NameStart(const std::string& path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(path[i]);
        if (byte == '\\' || byte == '/' || byte == ':')
            start = i + 1;
        else if (IsLeadByte(byte) && i + 1 < path.size())
            ++i;
    }
    return start;
}

// File names compare without case on Windows; folded as UTF-16, so that trail bytes stay as they are.
std::string FoldedName(const std::string& name) {
    std::wstring wide = Wide(name);
    CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    std::string folded;
    FromWide(CP_UTF8, false, wide, folded);
    return folded;
}

}  // namespace

namespace platform_files {

// Asked after a failed open, whose reason must outlive the question.
bool PathExists(const char* path) {
    const DWORD reason = GetLastError();
    const bool exists = PathFileExistsA(path) != FALSE;
    SetLastError(reason);
    return exists;
}

// Share mode 0: a file that another program holds open cannot be loaded.
bool QueryFileSize(const char* path, uint64_t& size) {
    const UniqueFileHandle file(
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        size = kUnknownSize;
        return true;
    }
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file.get(), &value))
        return false;
    size = static_cast<uint64_t>(value.QuadPart);
    return true;
}

// The C runtime's fopen has no exclusive-create mode, so the file is created here and handed to a
// stream. Once _open_osfhandle succeeds, the descriptor owns the handle, and the stream the descriptor.
std::FILE* CreateNewStream(const char* path) {
    UniqueFileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return nullptr;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_WRONLY | _O_BINARY);
    if (descriptor < 0)
        return nullptr;
    file.release();
    std::FILE* const stream = _fdopen(descriptor, "wb");
    if (!stream)
        _close(descriptor);
    return stream;
}

bool CommitStream(std::FILE* stream) {
    return std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0;
}

// ReplaceFileW keeps the replaced file's attributes, security and creation time; a new target has none
// to keep and is simply moved into place. It is given full paths (Wine refuses relative ones), and the
// attributes are put back should it not have kept them (Wine does not).
bool MoveOver(const char* from, const char* to) {
    const std::wstring source = FullPath(from);
    const std::wstring target = FullPath(to);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return false;
    if (GetFileAttributesW(target.c_str()) != attributes)
        SetFileAttributesW(target.c_str(), attributes);
    return true;
}

// NUL, CON and pipes open as handles that are not disk files.
bool InspectTarget(const char* path, SaveTarget& target) {
    target = SaveTarget{};
    target.path = path;
    const UniqueFileHandle file = OpenToExamine(path);
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        target.kind = TargetKind::kDevice;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info))
        return false;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    target.kind = TargetKind::kFile;
    target.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

bool ProtectLike(std::FILE*, const char*) {
    return true;
}

int LastError() {
    return static_cast<int>(GetLastError());
}

bool NameTaken(int error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool NameTooLong(int error) {
    return error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace platform_files

bool NotFoundError(int code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

std::optional<FileIdentity> IdentifyFile(const char* path) {
    const UniqueFileHandle file = OpenToExamine(path);
    if (file)
        return IdentityOf(file.get(), "");
    const std::string whole = path;
    const size_t start = NameStart(whole);
    std::string folder = whole.substr(0, start);
    if (folder.empty())
        folder = ".";
    const UniqueFileHandle parent = OpenToExamine(folder.c_str());
    if (!parent)
        return std::nullopt;
    return IdentityOf(parent.get(), FoldedName(whole.substr(start)));
}

std::optional<FileIdentity> IdentifyStream(std::FILE* stream) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return IdentityOf(file, "");
}
