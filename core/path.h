#pragma once

#include <string>
#include <string_view>

// The folder of a path in code page 932: everything before its last backslash, or the whole path when
// it has none. The second byte of a two-byte character may be 0x5C; it is no backslash.
std::string FolderOf(const char* path);

// The last part of a path: everything after its last backslash, or the whole path when it has none.
std::string NameOf(const char* path);

// Folder and file name joined with the platform's separator, as the window program joins them; a
// folder that already ends in a separator gets no second one.
std::string JoinPath(std::string_view folder, std::string_view name);
