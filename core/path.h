#pragma once

#include <string>

// The folder of a path in code page 932: everything before its last backslash, or the whole path when
// it has none. The second byte of a two-byte character may be 0x5C; it is no backslash.
std::string FolderOf(const char* path);

// The last part of a path: everything after its last backslash, or the whole path when it has none.
std::string NameOf(const char* path);
