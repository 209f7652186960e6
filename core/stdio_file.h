#pragma once

#include <cstdio>
#include <memory>

// Owner of a C stream, closed on destruction. A caller that must know whether the close succeeded
// closes the released stream itself.
struct CloseStdioFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, CloseStdioFile>;
