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
        const TempFolder streams;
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
    plan_cases::ExpectEveryCase(run, plan_cases::TerminalBytes);
}

}  // namespace
