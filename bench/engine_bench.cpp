// The slot search on large time slots, and whole days from text tables to the result table.
// Run on one core: taskset -c 0 ./build/host/bench/engine_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/instances.h"
#include "engine/continuity.h"
#include "engine/plan.h"
#include "engine/search.h"

namespace {

constexpr uint64_t kSeed = 12345;
size_t g_allocations = 0;

}  // namespace

// Counts every allocation, so that the slot benchmarks can show that a kept solver allocates none.
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

// A solver kept across iterations, as a run keeps it from one slot to the next.
void TimeSlot(benchmark::State& state, const SlotInstance& slot) {
    SlotSolver solver;
    SlotOutcome outcome;
    solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, outcome);
    const size_t allocationsBefore = g_allocations;
    for (auto _ : state) {
        solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, outcome);
        benchmark::DoNotOptimize(outcome.assignment.data());
    }
    state.counters["chosen"] = outcome.verdict == SlotVerdict::kChosen ? 1 : 0;
    state.counters["allocations_in_loop"] = static_cast<double>(g_allocations - allocationsBefore);
}

void BM_TiedSlot(benchmark::State& state) {
    const SlotInstance slot = TiedSlot(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)),
                                       static_cast<uint32_t>(state.range(2)), kSeed);
    TimeSlot(state, slot);
}
BENCHMARK(BM_TiedSlot)
    ->Args({10, 20, 4})
    ->Args({40, 80, 8})
    ->Args({100, 300, 10})
    ->Args({200, 400, 10})
    ->Unit(benchmark::kMicrosecond);

void BM_DenseSlot(benchmark::State& state) {
    TimeSlot(state, DenseSlot(static_cast<uint32_t>(state.range(0)), kSeed));
}
BENCHMARK(BM_DenseSlot)->Arg(500)->Arg(600)->Arg(700)->Unit(benchmark::kMillisecond);

void BM_OneTaskSlot(benchmark::State& state) {
    TimeSlot(state, OneTaskSlot(static_cast<uint32_t>(state.range(0)), kSeed));
}
BENCHMARK(BM_OneTaskSlot)->Arg(3200)->Unit(benchmark::kMillisecond);

// The continuity search of one slot between neighbours that had other tasks: worker w did task w mod the
// task count before and does the next task after.
void BM_ContinuitySlot(benchmark::State& state) {
    const SlotInstance slot = TiedSlot(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)),
                                       static_cast<uint32_t>(state.range(2)), kSeed);
    const size_t taskCount = slot.aptitude.Columns();
    std::vector<int32_t> before(slot.aptitude.Rows()), after(slot.aptitude.Rows());
    for (size_t w = 0; w < before.size(); ++w) {
        before[w] = static_cast<int32_t>(w % taskCount);
        after[w] = static_cast<int32_t>((w + 1) % taskCount);
    }
    ContinuitySolver solver;
    SlotOutcome outcome;
    solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, before.data(), after.data(), outcome);
    const size_t allocationsBefore = g_allocations;
    for (auto _ : state) {
        solver.Solve({slot.aptitude, slot.required, slot.availability}, 0, before.data(), after.data(), outcome);
        benchmark::DoNotOptimize(outcome.assignment.data());
    }
    state.counters["allocations_in_loop"] = static_cast<double>(g_allocations - allocationsBefore);
}
BENCHMARK(BM_ContinuitySlot)->Args({40, 80, 8})->Args({200, 400, 10})->Unit(benchmark::kMicrosecond);

// A fresh solver per call, as other programs call the one-slot entry.
void BM_SolveTimeSlot(benchmark::State& state) {
    const SlotInstance slot = TiedSlot(200, 400, 10, kSeed);
    for (auto _ : state) {
        const SlotOutcome outcome = SolveTimeSlot({slot.aptitude, slot.required, slot.availability}, 0);
        benchmark::DoNotOptimize(outcome.assignment.data());
    }
}
BENCHMARK(BM_SolveTimeSlot)->Unit(benchmark::kMicrosecond);

// slots, workers, tasks
void TimeWholeDay(benchmark::State& state, PlanMode mode) {
    const Day day = RandomDay(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)),
                              static_cast<uint32_t>(state.range(2)), kSeed);
    size_t failed = 0;
    for (auto _ : state) {
        const Plan plan = PlanDay(day, mode);
        failed = plan.Shortages().size();
        benchmark::DoNotOptimize(ResultTable(plan).cells.Rows());
    }
    state.counters["short_rows"] = static_cast<double>(failed);
}

void BM_WholeDay(benchmark::State& state) {
    TimeWholeDay(state, PlanMode::kSlotBySlot);
}
BENCHMARK(BM_WholeDay)->Args({96, 60, 12})->Args({2000, 300, 30})->Unit(benchmark::kMillisecond);

void BM_WholeDayWithContinuity(benchmark::State& state) {
    TimeWholeDay(state, PlanMode::kContinuity);
}
BENCHMARK(BM_WholeDayWithContinuity)->Args({96, 60, 12})->Args({2000, 300, 30})->Unit(benchmark::kMillisecond);

// The sites run's engine part: one worker plans the days of many sites in turn with one Plan, whose
// storage every site reuses. Sixteen different days, so that no site finds the last one's in the caches.
void BM_SiteDays(benchmark::State& state) {
    std::vector<Day> days;
    for (uint64_t k = 0; k < 16; ++k)
        days.push_back(RealisticSite(kSeed + k));
    Plan plan;
    size_t site = 0;
    size_t failed = 0;
    for (auto _ : state) {
        PlanDay(days[site++ % days.size()], PlanMode::kSlotBySlot, plan);
        failed += plan.shortRows.size();
        benchmark::DoNotOptimize(plan.codes.Rows());
    }
    state.counters["short_rows"] = benchmark::Counter(static_cast<double>(failed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SiteDays)->Unit(benchmark::kMicrosecond);

// A day of 2,000 slots that repeat 8 patterns of head counts and breaks, half of them short of staff:
// task 0 asks for 12 of the 10 workers able for it. Repeats take the earlier slot's outcome and breakdown.
void BM_RepeatedShortDay(benchmark::State& state) {
    constexpr uint32_t kSlots = 2000, kWorkers = 300, kPatterns = 8;
    Day day = RandomDay(kSlots, kWorkers, 30, kSeed);
    TextMatrix& timeline = day.timeline.cells;
    TextMatrix& breaks = day.breaks.cells;
    for (uint32_t r = 0; r < kSlots; ++r) {
        for (uint32_t c = 1; r >= kPatterns && c < timeline.Columns(); ++c)
            timeline.SetAt(r, c, timeline.At(r % kPatterns, c));
        for (uint32_t c = 1; r >= kPatterns && c < breaks.Columns(); ++c)
            breaks.SetAt(r, c, breaks.At(r % kPatterns, c));
        if (r % kPatterns < kPatterns / 2)
            timeline.SetAt(r, 1, "12");
    }
    for (uint32_t w = 0; w < kWorkers; ++w)
        day.aptitude.cells.SetAt(w, 1, w < 10 ? "3" : "1");
    size_t failed = 0;
    for (auto _ : state) {
        const Plan plan = PlanDay(day);
        failed = plan.Shortages().size();
        benchmark::DoNotOptimize(ResultTable(plan).cells.Rows());
    }
    state.counters["short_rows"] = static_cast<double>(failed);
}
BENCHMARK(BM_RepeatedShortDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
