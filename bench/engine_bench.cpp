// The slot search on large time slots, and a whole day from text tables to the result table.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/output.h"
#include "engine/search.h"

namespace {

constexpr uint64_t kSeed = 12345;

// Levels 0..4 so that ties are common.
IntMatrix RandomLevels(std::mt19937_64& random, uint32_t workers, uint32_t tasks) {
    IntMatrix levels;
    levels.Resize(workers, tasks);
    for (uint32_t w = 0; w < workers; ++w) {
        for (uint32_t t = 0; t < tasks; ++t)
            levels.SetAt(w, t, static_cast<int32_t>(random() % 5));
    }
    return levels;
}

void BM_OneTimeSlot(benchmark::State& state) {
    const uint32_t positions = static_cast<uint32_t>(state.range(0));
    const uint32_t workers = static_cast<uint32_t>(state.range(1));
    const uint32_t tasks = static_cast<uint32_t>(state.range(2));
    std::mt19937_64 random(kSeed);
    const IntMatrix aptitude = RandomLevels(random, workers, tasks);
    IntMatrix required;
    required.Resize(1, tasks);
    for (uint32_t t = 0; t < tasks; ++t)
        required.SetAt(0, t, static_cast<int32_t>(positions / tasks + (t < positions % tasks ? 1 : 0)));
    IntMatrix availability;
    availability.Resize(1, workers);
    for (uint32_t w = 0; w < workers; ++w)
        availability.SetAt(0, w, 0);
    bool chosen = false;
    for (auto _ : state) {
        const SlotOutcome outcome = SolveTimeSlot(aptitude, required, availability, 0);
        chosen = outcome.verdict == SlotVerdict::kChosen;
        benchmark::DoNotOptimize(outcome.assignment.data());
    }
    state.counters["chosen"] = chosen ? 1 : 0;
}
BENCHMARK(BM_OneTimeSlot)->Args({40, 80, 8})->Args({200, 400, 10})->Unit(benchmark::kMicrosecond);

struct Tables {
    std::vector<std::string> aptitudeHeader, timelineHeader, breakHeader;
    TextMatrix aptitude, timeline, breaks;
};

Tables RandomDay(uint32_t slots, uint32_t workers, uint32_t tasks) {
    std::mt19937_64 random(kSeed);
    Tables t;
    t.aptitudeHeader = {"name"};
    t.timelineHeader = {"time"};
    t.breakHeader = {"time"};
    for (uint32_t k = 0; k < tasks; ++k) {
        t.aptitudeHeader.push_back("task" + std::to_string(k));
        t.timelineHeader.push_back("task" + std::to_string(k));
    }
    t.aptitude.Resize(workers, tasks + 1);
    for (uint32_t w = 0; w < workers; ++w) {
        t.breakHeader.push_back("worker" + std::to_string(w));
        t.aptitude.SetAt(w, 0, "worker" + std::to_string(w));
        for (uint32_t k = 0; k < tasks; ++k)
            t.aptitude.SetAt(w, k + 1, std::to_string(random() % 5));
    }
    t.timeline.Resize(slots, tasks + 1);
    t.breaks.Resize(slots, workers + 1);
    for (uint32_t r = 0; r < slots; ++r) {
        const std::string label = std::to_string(r / 4) + ":" + std::to_string(r % 4 * 15);
        t.timeline.SetAt(r, 0, label);
        t.breaks.SetAt(r, 0, label);
        for (uint32_t k = 0; k < tasks; ++k)
            t.timeline.SetAt(r, k + 1, std::to_string(random() % 5));  // about 24 positions a slot
        for (uint32_t w = 0; w < workers; ++w)
            t.breaks.SetAt(r, w + 1, random() % 10 == 0 ? "x" : "");
    }
    return t;
}

void BM_WholeDay(benchmark::State& state) {
    const Tables t = RandomDay(96, 60, 12);
    const std::vector<char> workerTicks(60, 1), slotTicks(96, 1);
    const OutputRequest request{
        {t.aptitudeHeader, t.aptitude}, workerTicks, {t.timelineHeader, t.timeline}, slotTicks,
        {t.breakHeader, t.breaks},
    };
    IntMatrix aptitude, required;
    size_t failed = 0;
    for (auto _ : state) {
        const OutputOutcome out = RunOutput(request, aptitude, required);
        failed = out.failedRows.size();
        benchmark::DoNotOptimize(out.cells.Rows());
    }
    state.counters["short_rows"] = static_cast<double>(failed);
}
BENCHMARK(BM_WholeDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
