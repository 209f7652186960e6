#include "core/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CDescriptor {
  public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    ~CDescriptor() {
        if (IsValid())
            close(m_fd);
    }

    bool IsValid() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

}  // namespace

bool PathExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// POSIX opens folders for reading, which the Windows open refuses; refusing them here keeps the two
// builds alike. There is no counterpart of opening without sharing.
bool QueryFileSize(const char* path, uint64_t& size) {
    const CDescriptor file(open(path, O_RDONLY | O_CLOEXEC));
    if (!file.IsValid())
        return false;
    struct stat info;
    if (fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}
