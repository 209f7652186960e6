#pragma once

#include <cstdio>
#include <memory>

#include "core/file_access.h"

// Owner of a C stream, closed on destruction. A caller that must know whether the close succeeded
// closes the released stream itself.
struct CloseStdioFile {
    void operator()(std::FILE* file) const { FileCalls().closeStream(file); }
};
using StdioFile = std::unique_ptr<std::FILE, CloseStdioFile>;
