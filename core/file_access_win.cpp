#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shlwapi.h>

#include <cstdio>

#include "core/file_access_platform.h"
#include "core/handles_win.h"

namespace platform_files {

bool PathExists(const char* path) {
    return PathFileExistsA(path) != FALSE;
}

// Share mode 0: a file that another program holds open cannot be loaded.
bool QueryFileSize(const char* path, uint64_t& size) {
    const UniqueFileHandle file(
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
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

bool MoveOver(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

uint64_t AvailableMemory() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return UINT64_MAX;
    return status.ullAvailPhys;
}

}  // namespace platform_files
