#include "core/file_access.h"

#include <windows.h>

#include <shlwapi.h>

namespace {

class CHandle {
  public:
    explicit CHandle(HANDLE handle) : m_handle(handle) {}
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    ~CHandle() {
        if (IsValid())
            CloseHandle(m_handle);
    }

    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

  private:
    HANDLE m_handle;
};

}  // namespace

bool PathExists(const char* path) {
    return PathFileExistsA(path) != FALSE;
}

// Share mode 0: a file that another program holds open cannot be loaded.
bool QueryFileSize(const char* path, uint64_t& size) {
    const CHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file.Get(), &value))
        return false;
    size = static_cast<uint64_t>(value.QuadPart);
    return true;
}
