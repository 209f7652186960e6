#pragma once

#include <cstdint>

// The few file-system calls the table reader needs, one implementation per platform.

// True when a file or a folder exists at `path`.
bool PathExists(const char* path);

// Opens `path` for reading without sharing, takes its size and closes it again. False when the open or
// the size query fails; a folder fails the open.
bool QueryFileSize(const char* path, uint64_t& size);
