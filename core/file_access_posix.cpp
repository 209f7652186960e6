#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/file_access_platform.h"
#include "core/unique_resource.h"

namespace {

using UniqueDescriptor = UniqueResource<ClosedBy<int, &close, -1>>;

}  // namespace

namespace platform_files {

bool PathExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// There is no counterpart of opening without sharing, so the size is taken without opening the file.
// A folder is refused, as the Windows open refuses it, which keeps the two builds alike.
bool QueryFileSize(const char* path, uint64_t& size) {
    struct stat info;
    if (stat(path, &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

std::FILE* CreateNewStream(const char* path) {
    UniqueDescriptor file(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file)
        return nullptr;
    std::FILE* const stream = fdopen(file.get(), "wb");
    if (stream)
        file.release();
    return stream;
}

bool CommitStream(std::FILE* stream) {
    return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

// rename would put the file in place of a device, a pipe or a link itself; only a regular file, or
// none, is replaced.
bool MoveOver(const char* from, const char* to) {
    struct stat info;
    if (lstat(to, &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    return std::rename(from, to) == 0;
}

uint64_t AvailableMemory() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform_files
