/*
 * Gathers thin wrappers over the C stream calls and the platform_files functions into one constant
 * table, which FileCalls() copies on its first use.
 */
#include "core/file_access.h"

#include "core/file_access_platform.h"

namespace {

std::FILE* OpenStream(const char* path, const char* mode) {
    return std::fopen(path, mode);
}
size_t ReadStream(void* buffer, size_t size, std::FILE* stream) {
    // An element size of 1 makes the result a byte count: 10 bytes left for a size of 64 give 10,
    // not 0.
    return std::fread(buffer, 1, size, stream);
}
size_t WriteStream(const void* data, size_t size, std::FILE* stream) {
    return std::fwrite(data, 1, size, stream);
}
bool FlushStream(std::FILE* stream) {
    return std::fflush(stream) == 0;
}
bool CloseStream(std::FILE* stream) {
    // Closing writes out what is still buffered, so false can mean that the last bytes were lost.
    return std::fclose(stream) == 0;
}
bool RemoveFile(const char* path) {
    return std::remove(path) == 0;
}

// The entries must keep the order of FileAccess's members; one left out would be a null pointer.
constexpr FileAccess kPlatform = {
    .pathExists = platform_files::PathExists,
    .queryFileSize = platform_files::QueryFileSize,
    .openStream = OpenStream,
    .createNewStream = platform_files::CreateNewStream,
    .readStream = ReadStream,
    .writeStream = WriteStream,
    .flushStream = FlushStream,
    .commitStream = platform_files::CommitStream,
    .closeStream = CloseStream,
    .replaceFile = platform_files::MoveOver,
    .inspectTarget = platform_files::InspectTarget,
    .protectLike = platform_files::ProtectLike,
    .lastError = platform_files::LastError,
    .removeFile = RemoveFile,
};

}  // namespace

const FileAccess& PlatformFileAccess() {
    return kPlatform;
}
