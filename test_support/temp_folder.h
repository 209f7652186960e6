#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test. Paths are plain byte strings, as the program passes them.
//   const TempFolder folder;
//   const std::string path = folder.Write("in.csv", "a,b\r\n");
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    std::string Folder() const;
    std::string Path(std::string_view name) const;
    std::string Write(std::string_view name, std::string_view bytes) const;

  private:
    std::filesystem::path m_path;
};

// The names in the folder, sorted.
std::vector<std::string> FolderEntries(const TempFolder& folder);

// Every byte of the file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
