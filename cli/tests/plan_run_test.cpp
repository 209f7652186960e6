// RunPlan in this process, on every case of the shared table: both platforms' conversions and paths.

#include "cli/plan_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tests/plan_cases.h"
#include "cli/text_encoding.h"
#include "core/stdio_file.h"
#include "test_support/temp_folder.h"

namespace {

#ifdef _WIN32
#include <windows.h>

// What WriteTerminal gives a file: the console's code page, or the ANSI one without a console.
std::string TerminalBytes(const std::string& utf8) {
    const UINT page = ::GetConsoleOutputCP() != 0 ? ::GetConsoleOutputCP() : CP_ACP;
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    std::string bytes(wide.size() * 4, '\0');
    bytes.resize(
        static_cast<size_t>(::WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                                  static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}
#else
std::string TerminalBytes(const std::string& utf8) {
    return utf8;
}
#endif

class CurrentFolder {
  public:
    explicit CurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() { std::filesystem::current_path(m_previous); }

  private:
    std::filesystem::path m_previous;
};

TEST(PlanRun, EveryCaseGivesItsStatusOutputAndMessages) {
    const auto run = [](const std::string& folder, const std::vector<std::string>& arguments,
                        const std::string& inputBytes) {
        const CTempFolder streams;
        plan_cases::Finished finished;
        {
            const std::string inputPath = streams.Write("in", inputBytes);
            const CurrentFolder inside(folder);
            StdioFile input(std::fopen(inputPath.c_str(), "rb"));
            StdioFile output(std::fopen(streams.Path("out").c_str(), "wb"));
            StdioFile errors(std::fopen(streams.Path("err").c_str(), "wb"));
            if (!input || !output || !errors)
                return finished;
            finished.status = RunPlan(arguments, {input.get(), output.get(), errors.get()});
        }
        finished.exited = true;
        finished.output = ReadBytes(streams.Path("out"));
        finished.errors = ReadBytes(streams.Path("err"));
        return finished;
    };
    plan_cases::ExpectEveryCase(run, TerminalBytes);
}

}  // namespace
