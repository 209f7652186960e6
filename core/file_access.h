#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The file-system, stream and memory calls that core makes, one implementation per platform. Core
// reaches them only through FileCalls(), so that a test can make any single call fail (see
// ScopedFileCalls in core/tests/file_calls.h).
struct FileAccess {
    // True when a file or a folder exists at `path`.
    bool (*pathExists)(const char* path);
    // Opens `path` for reading without sharing, takes its size and closes it again (POSIX, which has no
    // such open, takes the size from the path). False when the open or the size query fails; a folder
    // fails.
    bool (*queryFileSize)(const char* path, uint64_t& size);
    // fopen.
    std::FILE* (*openStream)(const char* path, const char* mode);
    // A binary write stream on a file that did not exist before, which nobody else may open while
    // it is held; null when the file exists or cannot be created.
    std::FILE* (*createNewStream)(const char* path);
    // fread and fwrite of `size` bytes; the result is the number of bytes that went through.
    size_t (*readStream)(void* buffer, size_t size, std::FILE* stream);
    size_t (*writeStream)(const void* data, size_t size, std::FILE* stream);
    // fflush; then, for commitStream, the file's data is written through to the disk.
    bool (*flushStream)(std::FILE* stream);
    bool (*commitStream)(std::FILE* stream);
    // fclose: the stream is gone whatever the result.
    bool (*closeStream)(std::FILE* stream);
    // Puts the file `from` in place of `to` in one step, replacing any file there.
    bool (*replaceFile)(const char* from, const char* to);
    bool (*removeFile)(const char* path);
    // Physical memory that can be had now without paging, in bytes.
    uint64_t (*availableMemory)();
};

const FileAccess& PlatformFileAccess();

// The calls in use: the platform's, unless a test has replaced some of them.
inline FileAccess& FileCalls() {
    static FileAccess calls = PlatformFileAccess();
    return calls;
}
