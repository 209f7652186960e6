#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What a save finds at its target path.
enum class TargetKind : uint8_t {
    kNone,    // nothing there yet
    kFile,    // a regular file, replaced through a new file beside it
    kDevice,  // a device or a pipe, written straight
};

struct SaveTarget {
    TargetKind kind = TargetKind::kNone;
    bool readOnly = false;  // a file the user may not write, or one with no write permission for anybody
    std::string path;       // the file itself: a symbolic link's target, not the link
};

// A size query's answer for a device or a pipe: its bytes are read up to the end.
constexpr uint64_t kUnknownSize = UINT64_MAX;

// The file-system and stream calls that core makes, one implementation per platform. Core
// reaches them only through FileCalls(), so that a test can make any single call fail (see
// ScopedFileCalls in core/tests/file_calls.h).
struct FileAccess {
    // True when a file or a folder exists at `path`.
    bool (*pathExists)(const char* path);
    // Opens `path` for reading without sharing, takes its size and closes it again. False when the
    // open or the size query fails; a folder fails the open. A device or a pipe has kUnknownSize; POSIX
    // takes the size without opening, so that a pipe is opened only once.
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
    // Puts the file `from` in place of `to` in one step, replacing any file there; on Windows the
    // replaced file's attributes and security stay.
    bool (*replaceFile)(const char* from, const char* to);
    // Follows links from `path` and says what a save would replace there; false when a link cannot be
    // followed, the path cannot be examined or it is a folder, which no save replaces.
    bool (*inspectTarget)(const char* path, SaveTarget& target);
    // Gives the new file behind `stream` the permissions, owner and group of the file at `like`, as
    // far as the system allows (POSIX; Windows keeps them in replaceFile).
    bool (*protectLike)(std::FILE* stream, const char* like);
    // The system's code for why the last call failed: errno, or GetLastError on Windows.
    int (*lastError)();
    bool (*removeFile)(const char* path);
};

const FileAccess& PlatformFileAccess();

// Whether the system's code for a failed call (FileAccess::lastError) means that nothing is at the path:
// ENOENT, or ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND on Windows. A path that cannot be examined
// (no permission, a loop of links, a file named as a folder) gives another code.
bool NotFoundError(int code);

// The calls in use: the platform's, unless a test has replaced some of them.
inline FileAccess& FileCalls() {
    static FileAccess calls = PlatformFileAccess();
    return calls;
}
