/*
 * Thin wrappers over the C stream functions that turn their zero-on-success results into true.
 */
#pragma once

#include <cstddef>
#include <cstdio>

// The C stream calls that both platforms' file-access tables share.
namespace stdio_calls {

inline std::FILE* Open(const char* path, const char* mode) {
    return std::fopen(path, mode);
}
inline size_t Read(void* buffer, size_t size, std::FILE* stream) {
    // With an item size of 1 the result counts bytes, so a read that gets 3 of 8 returns 3.
    return std::fread(buffer, 1, size, stream);
}
inline size_t Write(const void* data, size_t size, std::FILE* stream) {
    return std::fwrite(data, 1, size, stream);
}
inline bool Flush(std::FILE* stream) {
    return std::fflush(stream) == 0;
}
inline bool Close(std::FILE* stream) {
    return std::fclose(stream) == 0;
}
inline bool Remove(const char* path) {
    return std::remove(path) == 0;
}

}  // namespace stdio_calls
