// The scan for number cells that read as 0 (FindZeroReadings) over a loaded aptitude table of 400,000
// workers x 30 tasks, in the forms a table takes: as loaded, with quoted cells, after one edit, and
// with a full-width digit in one row of fifty, whose cells are then read one by one.
// Run by hand on one core: taskset -c 2 ./build/host/bench/warnings_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/plan_warnings.h"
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

}  // namespace

BENCHMARK_MAIN();
