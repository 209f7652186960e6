#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

// Which file a path names, however it is spelled: the device and file number on POSIX, the volume
// serial number and file index on Windows. A path with nothing there yet is known by its folder's
// identity and its own name, so two spellings of one new file still match.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    std::string name;     // empty for a file that exists
    bool device = false;  // a device or a pipe: writers may share it, it holds nothing to lose

    bool operator==(const FileIdentity&) const = default;
};

// Follows links. Nothing when neither the file nor its folder can be examined.
std::optional<FileIdentity> IdentifyFile(const char* path);
std::optional<FileIdentity> IdentifyStream(std::FILE* stream);
