// What a pin costs the window program on a large day (300 workers, 30 tasks, 2,000 time slots) and on
// the samples: the whole re-plan after one pin changes, as the window makes it (the plan and every
// view it refreshes: the result table with its colours and marks, the breakdown, the staffing and the
// chart), slot by slot and with continuity; and the figures of the menu on one cell.
// Run on one core: taskset -c 5 ./build/host/bench/pins_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/instances.h"
#include "chart/day_chart.h"
#include "engine/cell_colours.h"
#include "engine/pin_options.h"
#include "engine/pins_store.h"
#include "engine/plan.h"
#include "engine/shortage_table.h"
#include "engine/staffing_table.h"

namespace {

constexpr uint32_t kSlots = 2000, kWorkers = 300, kTasks = 30;
constexpr uint64_t kSeed = 4242;
// One cell in this many holds a pin, of a task the worker is able for where there is one.
constexpr uint32_t kPinEvery = 40;

// The large day with a pins table in the break table's layout.
Day PinnedDay() {
    Day day = RandomDay(kSlots, kWorkers, kTasks, kSeed);
    PinsStore store;
    uint32_t n = 0;
    for (uint32_t r = 0; r < day.breaks.cells.Rows(); ++r) {
        for (uint32_t w = 0; w < kWorkers; ++w) {
            if (++n % kPinEvery != 0)
                continue;
            const uint32_t task = (r + w) % kTasks;
            SetPinText(store, day.breaks, r, w, day.aptitude.header[task + 1]);
        }
    }
    GivePins(store, day);
    return day;
}

// Everything the window refreshes after a pin: the plan, then its views.
void Refresh(const Day& day, PlanMode mode, Plan& plan) {
    PlanDay(day, mode, plan);
    benchmark::DoNotOptimize(ResultTable(plan).cells.Rows());
    benchmark::DoNotOptimize(ResultColourCodes(plan).Rows());
    benchmark::DoNotOptimize(PinMarks(plan).Rows());
    benchmark::DoNotOptimize(BuildShortageTable(plan).cells.Rows());
    benchmark::DoNotOptimize(BuildStaffingTable(plan).cells.Rows());
    benchmark::DoNotOptimize(MakeDayChart(plan).Slots());
}

// Each round changes one pin, the day's middle slot's, and plans again into the kept plan.
void TimePinReplan(benchmark::State& state, PlanMode mode) {
    Day day = PinnedDay();
    PinsStore store;
    store.table = Table(day.pins);
    store.exists = true;
    Plan plan;
    PlanDay(day, mode, plan);
    const std::string first = day.aptitude.header[1], second = day.aptitude.header[2];
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        SetPinText(store, day.breaks, kSlots / 2, 7, flip ? first : second);
        GivePins(store, day);
        Refresh(day, mode, plan);
    }
    state.counters["pins"] = static_cast<double>(plan.pins.size());
    state.counters["short_rows"] = static_cast<double>(plan.shortRows.size());
}

void BM_PinReplan(benchmark::State& state) {
    TimePinReplan(state, PlanMode::kSlotBySlot);
}
BENCHMARK(BM_PinReplan)->Unit(benchmark::kMillisecond);

void BM_PinReplanWithContinuity(benchmark::State& state) {
    TimePinReplan(state, PlanMode::kContinuity);
}
BENCHMARK(BM_PinReplanWithContinuity)->Unit(benchmark::kMillisecond);

// The menu on one cell of a busy slot: every task the worker is able for, and every free worker ranked
// for the cell's task.
void TimeMenu(benchmark::State& state, const Day& day) {
    const Plan plan = PlanDay(day);
    uint32_t row = 0, worker = 0;
    for (uint32_t j = 0; j < plan.Slots() && plan.codes.At(row, worker) < 0; ++j) {
        for (uint32_t w = 0; w < plan.Workers(); ++w) {
            if (plan.codes.At(j, w) >= 0 && plan.PinAt(j, w) == kNoPin) {
                row = j;
                worker = w;
                break;
            }
        }
    }
    PinOptionFinder finder;
    size_t candidates = 0, tasks = 0;
    for (auto _ : state) {
        const CellPinOptions options = finder.Find(plan, row, worker);
        candidates = options.candidates.size();
        tasks = options.tasks.size();
        benchmark::DoNotOptimize(options.candidates.data());
    }
    state.counters["tasks"] = static_cast<double>(tasks);
    state.counters["candidates"] = static_cast<double>(candidates);
}

void BM_PinMenu(benchmark::State& state) {
    TimeMenu(state, PinnedDay());
}
BENCHMARK(BM_PinMenu)->Unit(benchmark::kMillisecond);

void BM_PinMenuOnTheSamples(benchmark::State& state) {
    Day day;
    if (!LoadDay(KOLVANE_SAMPLES, day).Loaded()) {
        state.SkipWithError("the samples did not load");
        return;
    }
    TimeMenu(state, day);
}
BENCHMARK(BM_PinMenuOnTheSamples)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
