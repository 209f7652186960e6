// Table reading and writing on a generated file of about 100 MB: 2 million rows of 10 short fields.
// Run one benchmark per process, on one core, for a meaningful peak memory figure, for example
//   taskset -c 2 core_bench --benchmark_filter=LoadTable
// (peak_rss_MB is the process's high-water mark, so it includes the file's generation; budget_MB is
// the file's size plus 16 bytes for each of its 20 million cells, the most a loaded table may take).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/csv_reader.h"
#include "core/table_load.h"
#include "core/table_save.h"
#include "test_support/temp_folder.h"

namespace {

constexpr int kRows = 2'000'000;
constexpr int kColumns = 10;

const TempFolder& Folder() {
    static const TempFolder folder;
    return folder;
}

// Written line by line so that generating the file does not raise the peak memory by a copy of it.
const std::string& InputPath() {
    static const std::string path = [] {
        const std::string target = Folder().Path("input.csv");
        std::FILE* file = std::fopen(target.c_str(), "wb");
        std::string line;
        for (int r = 0; r <= kRows; ++r) {
            line.clear();
            for (int c = 0; c < kColumns; ++c) {
                line += r == 0 ? "col" + std::to_string(c) : std::to_string((r * 31 + c * 7) % 10000);
                line += c + 1 == kColumns ? "\r\n" : ",";
            }
            std::fwrite(line.data(), 1, line.size(), file);
        }
        std::fclose(file);
        return target;
    }();
    return path;
}

int64_t FileBytes() {
    return static_cast<int64_t>(std::filesystem::file_size(InputPath()));
}

void ReportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(FileBytes()) / (1024.0 * 1024.0);
    constexpr double kCellBytes = 16.0;
    state.counters["budget_MB"] =
        (static_cast<double>(FileBytes()) + kCellBytes * kRows * kColumns) / (1024.0 * 1024.0);
}

// The scan alone: each round splits a fresh copy of the file's bytes, made outside the timing.
void BM_Split(benchmark::State& state) {
    std::ifstream in(InputPath(), std::ios::binary);
    std::string bytes(static_cast<size_t>(FileBytes()), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CCsvReader reader;
    for (auto _ : state) {
        state.PauseTiming();
        reader.Clear();
        auto text = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
        std::memcpy(text.get(), bytes.data(), bytes.size() + 1);
        state.ResumeTiming();
        reader.Adopt(std::move(text), static_cast<int32_t>(bytes.size()));
        benchmark::DoNotOptimize(reader.Rows());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    ReportMemory(state);
}

// Existence test, open, size, one read, split and the copy of every field into the table.
void BM_LoadTable(benchmark::State& state) {
    const std::string& path = InputPath();
    for (auto _ : state) {
        Table table;
        benchmark::DoNotOptimize(LoadTable(path.c_str(), table));
        state.PauseTiming();
        table.cells.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
    ReportMemory(state);
}

// The same table with a Japanese name in front of every row, in code page 932 and as a spreadsheet's
// "CSV UTF-8" (the byte order mark, then the names in UTF-8), so the two forms load the same cells.
const std::string& NamedInputPath(bool utf8) {
    const auto make = [](bool inUtf8) {
        const std::string target = Folder().Path(inUtf8 ? "named-utf8.csv" : "named-cp932.csv");
        std::FILE* file = std::fopen(target.c_str(), "wb");
        std::ifstream in(InputPath(), std::ios::binary);
        if (inUtf8)
            std::fwrite("\xEF\xBB\xBF", 1, 3, file);
        // 作業者 in UTF-8 spelled in escapes: this file's literals are code page 932.
        const std::string name = inUtf8 ? "\xE4\xBD\x9C\xE6\xA5\xAD\xE8\x80\x85," : "作業者,";
        std::string line;
        while (std::getline(in, line)) {
            line = name + line + "\n";
            std::fwrite(line.data(), 1, line.size(), file);
        }
        std::fclose(file);
        return target;
    };
    static const std::string paths[] = {make(false), make(true)};
    return paths[utf8 ? 1 : 0];
}

// Argument 0: the named table in code page 932; 1: the same table as CSV UTF-8, whose whole text is
// converted before it is split.
void BM_LoadNamedTable(benchmark::State& state) {
    const std::string& path = NamedInputPath(state.range(0) != 0);
    for (auto _ : state) {
        Table table;
        benchmark::DoNotOptimize(LoadTable(path.c_str(), table));
        state.PauseTiming();
        table.cells.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    ReportMemory(state);
}

void BM_SaveTable(benchmark::State& state) {
    Table table;
    LoadTable(InputPath().c_str(), table);
    const std::string out = Folder().Path("output.csv");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveTable(out.c_str(), table));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(out)));
    ReportMemory(state);
}

// The text matrix for the same table, 20 million empty cells: fresh zero pages, which cost their first
// touch only when the cells are set.
void BM_TextMatrixResize(benchmark::State& state) {
    for (auto _ : state) {
        TextMatrix cells;
        cells.Resize(kRows, kColumns);
        benchmark::DoNotOptimize(cells.Rows());
        state.PauseTiming();
        cells.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
    ReportMemory(state);
}

// Cells set one by one from short texts, as the engine builds its tables: the same 20 million cells,
// each a copy into the matrix's own storage.
void BM_TextMatrixSetAt(benchmark::State& state) {
    const std::string texts[] = {"0", "-3", "休憩", "人数不足"};
    for (auto _ : state) {
        TextMatrix cells;
        cells.Resize(kRows, kColumns);
        for (uint32_t r = 0; r < kRows; ++r)
            for (uint32_t c = 0; c < kColumns; ++c)
                cells.SetAt(r, c, texts[(r + c) % std::size(texts)]);
        benchmark::DoNotOptimize(cells.Rows());
        state.PauseTiming();
        cells.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    ReportMemory(state);
}

// A whole loaded table copied, as an editor's table would be to run the engine on it.
void BM_TextMatrixCopy(benchmark::State& state) {
    Table table;
    LoadTable(InputPath().c_str(), table);
    for (auto _ : state) {
        TextMatrix copy(table.cells);
        benchmark::DoNotOptimize(copy.Rows());
        state.PauseTiming();
        copy.Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
    ReportMemory(state);
}

}  // namespace

BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadNamedTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextMatrixResize)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextMatrixSetAt)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TextMatrixCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
