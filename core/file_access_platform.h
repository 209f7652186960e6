#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/file_access.h"

// The calls of FileAccess that differ between the platforms, each defined in file_access_posix.cpp or
// file_access_win.cpp; file_access.cpp puts them in one table with the C stream calls both share.
namespace platform_files {

bool PathExists(const char* path);
bool QueryFileSize(const char* path, uint64_t& size);
std::FILE* CreateNewStream(const char* path);
bool CommitStream(std::FILE* stream);
bool MoveOver(const char* from, const char* to);
bool InspectTarget(const char* path, SaveTarget& target);
bool ProtectLike(std::FILE* stream, const char* like);
int LastError();
// Whether a failed create's error means that the name is taken, or that it is too long.
bool NameTaken(int error);
bool NameTooLong(int error);

}  // namespace platform_files
