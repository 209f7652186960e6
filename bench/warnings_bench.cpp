// The scan for number cells that read as 0 (FindZeroReadings) over a loaded aptitude table of 400,000
// workers x 30 tasks, in the forms a table takes: as loaded, with quoted cells, after one edit, with a
// full-width digit in one row of fifty, whose cells are then read one by one, and with a tenth of its
// cells a quoted "1,2", each of which warns. Then kolvane-plan's whole run on days whose aptitude table
// has a tenth of such cells, up to 3 million of them: its time grows with the table alone, and its
// standard error stays the same few lines.
// Run by hand on one core: taskset -c 2 ./build/host/bench/warnings_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/plan_run.h"
#include "cli/plan_warnings.h"
#include "core/stdio_file.h"
#include "core/table_load.h"
#include "test_support/temp_folder.h"

namespace {

constexpr uint32_t kRows = 400'000;
constexpr uint32_t kTasks = 30;

enum class Cells : uint8_t { kPlain, kQuoted, kEdited, kFullWidth, kQuotedDigits };

// Levels 0 to 4, and the worker's name first, as an aptitude table holds them.
Table MakeTable(Cells kind) {
    const TempFolder folder;
    const std::string path = folder.Path("tekisei.csv");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string line = "name";
    for (uint32_t t = 0; t < kTasks; ++t)
        line += ",task" + std::to_string(t);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
    for (uint32_t r = 0; r < kRows; ++r) {
        line = "worker" + std::to_string(r);
        for (uint32_t t = 0; t < kTasks; ++t) {
            const uint32_t level = (r * 7 + t * 13) % 5;
            line += ',';
            if (kind == Cells::kQuoted && (r + t) % 10 == 0)
                line += "\"0\"";
            else if (kind == Cells::kQuotedDigits && (r + t) % 10 == 0)
                line += "\"1,2\"";  // one cell, which reads as 0 and warns
            else if (kind == Cells::kFullWidth && r % 50 == 0 && t == 3)
                line += "\x82\x52";  // a full-width 3
            else
                line += std::to_string(level);
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    Table table;
    LoadTable(path.c_str(), table);
    if (kind == Cells::kEdited)
        table.cells.SetAt(0, 1, "4");
    return table;
}

void BM_ZeroReadings(benchmark::State& state) {
    const Table table = MakeTable(static_cast<Cells>(state.range(0)));
    const std::vector<char> ticks(table.cells.Rows(), 1);
    TableWarnings warnings;
    for (auto _ : state) {
        warnings = {};
        FindZeroReadings("tekisei.csv", table.cells, ticks, kListedWarnings, warnings);
        benchmark::DoNotOptimize(warnings.first.data());
    }
    state.counters["warnings"] = static_cast<double>(warnings.count);
}
BENCHMARK(BM_ZeroReadings)
    ->ArgName("cells")
    ->Arg(static_cast<int>(Cells::kPlain))
    ->Arg(static_cast<int>(Cells::kQuoted))
    ->Arg(static_cast<int>(Cells::kEdited))
    ->Arg(static_cast<int>(Cells::kFullWidth))
    ->Arg(static_cast<int>(Cells::kQuotedDigits))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A day of `workers` workers and one slot that needs one worker for each task; every tenth aptitude
// cell is a quoted "1,2", which reads as 0.
void WriteDayWithZeroReadings(const TempFolder& folder, uint32_t workers) {
    std::string header = "name", slot = "9:00";
    for (uint32_t t = 0; t < kTasks; ++t) {
        header += ",task" + std::to_string(t);
        slot += ",1";
    }
    folder.Write("timeline.csv", "time" + header.substr(4) + "\r\n" + slot + "\r\n");
    const StdioFile aptitude(std::fopen(folder.Path("tekisei.csv").c_str(), "wb"));
    std::string line = header + "\r\n";
    for (uint32_t r = 0; r < workers; ++r) {
        line += "worker" + std::to_string(r);
        for (uint32_t t = 0; t < kTasks; ++t)
            line += (r + t) % 10 == 0 ? ",\"1,2\"" : "," + std::to_string((r * 7 + t * 13) % 5);
        line += "\r\n";
        if (line.size() > (1 << 20) || r + 1 == workers) {
            std::fwrite(line.data(), 1, line.size(), aptitude.get());
            line.clear();
        }
    }
    std::string names = "time", free = "9:00";
    for (uint32_t w = 0; w < workers; ++w)
        names += ",w" + std::to_string(w);
    free.append(workers, ',');
    folder.Write("break.csv", names + "\r\n" + free + "\r\n");
}

void BM_RunPlanWithZeroReadings(benchmark::State& state) {
    const uint32_t workers = static_cast<uint32_t>(state.range(0));
    const TempFolder folder;
    WriteDayWithZeroReadings(folder, workers);
    const StdioFile output(std::fopen("/dev/null", "wb"));
    const StdioFile errors(std::tmpfile());
    for (auto _ : state) {
        std::rewind(errors.get());
        benchmark::DoNotOptimize(RunPlan({folder.Folder()}, {stdin, output.get(), errors.get()}));
        std::fflush(errors.get());
    }
    state.counters["warnings"] = workers * kTasks / 10.0;
    state.counters["stderr_bytes"] = static_cast<double>(std::ftell(errors.get()));
    state.SetComplexityN(workers);
}
BENCHMARK(BM_RunPlanWithZeroReadings)
    ->Arg(125'000)
    ->Arg(250'000)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
