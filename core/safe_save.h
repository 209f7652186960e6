#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/file_access.h"
#include "core/stdio_file.h"

// Which step of a save failed, and the system's error code for it (errno, or GetLastError on Windows;
// 0 where the system gave none).
enum class SaveStep : uint8_t {
    kNone,      // saved
    kReadOnly,  // the target is a file the user may not write; nothing was written
    kExamine,   // the target is a folder, or could not be examined (a link in a circle, no access)
    kCreate,    // the new file beside the target could not be made
    kWrite,     // writing, flushing or closing failed
    kReplace,   // the new file could not be put in place of the target
};

struct SaveError {
    SaveStep step = SaveStep::kNone;
    int code = 0;

    explicit operator bool() const { return step != SaveStep::kNone; }
};

// Writes the whole content to an open stream; false when a write fails.
using WriteContent = std::function<bool(std::FILE* stream)>;

// One save in two steps, so that several files can all be written before any of them is replaced:
//   StagedSave save(path, write);
//   if (SaveError e = save.Stage()) ...;   // nothing at `path` has changed yet
//   if (SaveError e = save.Commit()) ...;
// A regular file (or a new one) is written to a new file beside it, with a unique name, flushed to the
// disk and then put in its place, keeping the old file's permissions, owner and group; a symbolic
// link stays and its target is replaced. A device or a pipe (/dev/null, NUL, a FIFO) is written
// straight when committed. A file the user may not write is refused. The new file is removed on every
// failure and when the save is dropped before its commit.
class StagedSave {
  public:
    StagedSave(std::string path, WriteContent write);
    StagedSave(const StagedSave&) = delete;
    StagedSave& operator=(const StagedSave&) = delete;
    ~StagedSave();

    SaveError Stage();
    SaveError Commit();

  private:
    SaveError Failed(SaveStep step);
    SaveError WriteStraight();

    std::string m_path;
    WriteContent m_write;
    SaveTarget m_target;
    std::string m_temporary;  // the staged file, until it is put in place or removed
};

// Stage and Commit at once.
SaveError SaveFile(const char* path, const WriteContent& write);
