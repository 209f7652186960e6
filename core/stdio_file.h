#pragma once

#include <cstdio>

#include "core/file_access.h"
#include "core/unique_resource.h"

// Owner of a C stream, closed on destruction. A caller that must know whether the close succeeded
// closes the released stream itself.
inline bool CloseStdioFile(std::FILE* file) {
    return FileCalls().closeStream(file);
}
using StdioFile = UniqueResource<ClosedBy<std::FILE*, &CloseStdioFile>>;
