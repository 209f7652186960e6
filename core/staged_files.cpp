#include "core/staged_files.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "core/file_access.h"

namespace {

// A handful of names at a time, a few per worker: a list is enough.
struct Record {
    std::mutex mutex;
    std::vector<std::string> paths;
};

Record& Recorded() {
    static Record record;
    return record;
}

void Forget(std::vector<std::string>& paths, const std::string& path) {
    const auto at = std::find(paths.begin(), paths.end(), path);
    if (at != paths.end())
        paths.erase(at);
}

}  // namespace

namespace staged_files {

std::FILE* CreateRecorded(const char* path) {
    Record& record = Recorded();
    const std::lock_guard<std::mutex> lock(record.mutex);
    // Whatever memory the record takes is had first, so that a file once made is always recorded.
    std::string name(path);
    record.paths.reserve(record.paths.size() + 1);
    std::FILE* stream = FileCalls().createNewStream(path);
    if (stream)
        record.paths.push_back(std::move(name));
    return stream;
}

void RemoveRecorded(const std::string& path) {
    Record& record = Recorded();
    const std::lock_guard<std::mutex> lock(record.mutex);
    FileCalls().removeFile(path.c_str());
    Forget(record.paths, path);
}

bool ReplaceRecorded(const std::string& from, const char* to) {
    Record& record = Recorded();
    const std::lock_guard<std::mutex> lock(record.mutex);
    if (!FileCalls().replaceFile(from.c_str(), to))
        return false;
    Forget(record.paths, from);
    return true;
}

// The lock is never given back: the process is ending, and a save that went on would make a file
// that nobody removes.
void RemoveAllAndHold() {
    Record& record = Recorded();
    record.mutex.lock();
    for (const std::string& path : record.paths)
        FileCalls().removeFile(path.c_str());
    record.paths.clear();
}

}  // namespace staged_files
