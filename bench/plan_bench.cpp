// kolvane-plan against the engine alone on a large day (300 workers, 30 tasks, 2,000 time slots):
// loading the three tables plus the plan and its result table, the whole of RunPlan in this process, and the real
// binary. Run by hand: ./build/host/cli/plan_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cli/plan_output.h"
#include "cli/plan_run.h"
#include "core/table_save.h"
#include "engine/cell_codes.h"
#include "engine/day.h"
#include "engine/plan.h"
#include "test_support/temp_folder.h"

namespace {

// At these sizes the break table has 600,000 cells besides its labels, the timeline 60,000 and the
// aptitude table 9,000, so the break table dominates the loading time.
constexpr uint32_t kWorkers = 300;
constexpr uint32_t kTasks = 30;
constexpr uint32_t kSlots = 2000;

// Levels 0..4, head counts 0..2 (about 30 positions a slot), one break cell in ten.
class LargeDayFolder {
  public:
    // Builds the three tables in memory and saves them where LoadDay is later pointed. Column 0 of
    // each holds a name or a time label, so task t and worker w sit in column t + 1 and w + 1.
    LargeDayFolder() {
        // The fixed seed gives the same day on every run, which keeps timings comparable. All
        // cells draw from this one generator, so adding or reordering a draw changes every cell
        // after it.
        std::mt19937_64 random(12345);
        Table aptitude, timeline, breaks;
        aptitude.header = {"name"};
        timeline.header = {"time"};
        breaks.header = {"time"};
        for (uint32_t t = 0; t < kTasks; ++t) {
            aptitude.header.push_back("task" + std::to_string(t));
            timeline.header.push_back("task" + std::to_string(t));
        }
        aptitude.cells.Resize(kWorkers, kTasks + 1);
        for (uint32_t w = 0; w < kWorkers; ++w) {
            breaks.header.push_back("worker" + std::to_string(w));
            aptitude.cells.SetAt(w, 0, "worker" + std::to_string(w));
            for (uint32_t t = 0; t < kTasks; ++t)
                aptitude.cells.SetAt(w, t + 1, std::to_string(random() % 5));
        }
        timeline.cells.Resize(kSlots, kTasks + 1);
        breaks.cells.Resize(kSlots, kWorkers + 1);
        for (uint32_t s = 0; s < kSlots; ++s) {
            // Four rows make an hour and the minutes are not padded: row 4 is "1:0" and row 5 is
            // "1:15". The hours run on past 24, up to "499:45" for row 1999, so no label repeats.
            const std::string label = std::to_string(s / 4) + ":" + std::to_string(s % 4 * 15);
            timeline.cells.SetAt(s, 0, label);
            breaks.cells.SetAt(s, 0, label);
            for (uint32_t t = 0; t < kTasks; ++t)
                timeline.cells.SetAt(s, t + 1, std::to_string(random() % 3));
            for (uint32_t w = 0; w < kWorkers; ++w)
                breaks.cells.SetAt(s, w + 1, random() % 10 == 0 ? "x" : "");
        }
        SaveTable(Path(InputOf(&Day::aptitude).fileName).c_str(), aptitude);
        SaveTable(Path(InputOf(&Day::timeline).fileName).c_str(), timeline);
        SaveTable(Path(InputOf(&Day::breaks).fileName).c_str(), breaks);
    }
    std::string Folder() const { return m_folder.Folder(); }
    std::string Path(const char* name) const { return m_folder.Path(name); }

  private:
    // Held by value, so the folder object lives as long as this one, which LargeDay keeps until
    // the program ends.
    TempFolder m_folder;
};

// The static is built on the first call and shared by the benchmarks after it. Each benchmark
// calls this before its loop, so writing the tables is never part of a measured time.
const LargeDayFolder& LargeDay() {
    static const LargeDayFolder day;
    return day;
}

// The loading share alone, to set against the benchmarks below that also plan. Day is declared
// inside the loop, so each round fills a new one and pays for destroying it.
void BM_LoadTables(benchmark::State& state) {
    const LargeDayFolder& large = LargeDay();
    for (auto _ : state) {
        Day day;
        LoadDay(large.Folder(), day);
        benchmark::DoNotOptimize(day.breaks.cells.Rows());
    }
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

// The engine's own cost, with no output written. The shortages and the result table are asked for
// inside the loop so that their cost counts too. The plan is declared after the day it points to,
// so it is destroyed first.
void BM_LoadAndPlanDay(benchmark::State& state) {
    const LargeDayFolder& large = LargeDay();
    for (auto _ : state) {
        Day day;
        LoadDay(large.Folder(), day);
        const Plan plan = PlanDay(day);
        benchmark::DoNotOptimize(plan.Shortages().size());
        benchmark::DoNotOptimize(ResultTable(plan).cells.Rows());
    }
}
BENCHMARK(BM_LoadAndPlanDay)->Unit(benchmark::kMillisecond)->MinTime(5);

// The sink is opened once outside the loop and discards what it gets, so producing the output is
// timed but storing it on disk is not.
void BM_RunPlanInProcess(benchmark::State& state) {
    const LargeDayFolder& day = LargeDay();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state)
        benchmark::DoNotOptimize(RunPlan({day.Folder()}, {stdin, sink, stderr}));
    std::fclose(sink);
}
BENCHMARK(BM_RunPlanInProcess)->Unit(benchmark::kMillisecond)->MinTime(5);

// The same run with the JSON document added, so the difference from BM_RunPlanInProcess is the
// cost of that document. Each round names the same file.
void BM_RunPlanInProcessWithJson(benchmark::State& state) {
    const LargeDayFolder& day = LargeDay();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    const std::string json = day.Path("plan.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(RunPlan({day.Folder(), "--json", json}, {stdin, sink, stderr}));
    std::fclose(sink);
}
BENCHMARK(BM_RunPlanInProcessWithJson)->Unit(benchmark::kMillisecond)->MinTime(5);

// The JSON document of a day whose every slot is short: its time grows with the number of short slots
// alone, not with their square (400,000 such slots once took minutes).
void BM_JsonOfShortSlots(benchmark::State& state) {
    // The plan is filled by hand, without PlanDay, so that only PlanJson is timed. The tables hold
    // just their label column: no levels or head counts.
    const uint32_t slots = static_cast<uint32_t>(state.range(0));
    Day day;
    day.aptitude.header = {"name", "A"};
    day.aptitude.cells.Resize(1, 1);
    day.aptitude.cells.SetAt(0, 0, "w1");
    day.timeline.cells.Resize(slots, 1);
    Plan plan;
    // The plan keeps a pointer, not a copy, so the day must outlive it.
    plan.day = &day;
    plan.workerRows = {0};
    plan.codes.Resize(slots, 1);
    for (uint32_t s = 0; s < slots; ++s) {
        day.timeline.cells.SetAt(s, 0, "s" + std::to_string(s));
        plan.slotRows.push_back(static_cast<int32_t>(s));
        plan.codes.SetAt(s, 0, CELL_FREE);
        plan.shortRows.push_back(s);
        SlotShortage shortage;
        shortage.row = s;
        shortage.positions = 1;
        // Each slot gets one group and one staffing entry of fixed size, so the work per slot
        // stays constant and the growth in time comes from the number of slots.
        shortage.groups = {{{0}, 1, {}, 1, {}, {}}};
        shortage.staffing = {{0, {}, 1}};
        plan.shortages.push_back(shortage);
    }
    plan.shortagesExplained = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanJson(plan, {}).size());
    state.SetComplexityN(slots);
}
// The sizes are the two ends and the powers of 4 between them: 25,000, 65,536, 262,144 and
// 400,000. Complexity() then fits a growth curve to the times, using the count given to
// SetComplexityN.
BENCHMARK(BM_JsonOfShortSlots)->RangeMultiplier(4)->Range(25000, 400000)->Unit(benchmark::kMillisecond)->Complexity();

// The binary as a script starts it, standard output to a file.
void BM_PlanBinary(benchmark::State& state) {
    // Built once, before the timing. The single quotes keep a folder path with spaces as one
    // argument to the shell.
    const LargeDayFolder& day = LargeDay();
    const std::string command =
        std::string(KOLVANE_PLAN_EXE) + " '" + day.Folder() + "' > '" + day.Path("out.csv") + "'";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
// The work happens in a child process, which this process's own CPU time does not include, so
// wall-clock time is what must be measured.
BENCHMARK(BM_PlanBinary)->Unit(benchmark::kMillisecond)->MinTime(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
