// The shortage breakdown of a short time slot against the search of the same slot: the breakdown is
// meant to cost about one more search.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/matrix.h"
#include "engine/search.h"
#include "engine/shortage.h"

namespace {

constexpr uint64_t kSeed = 12345;

// A slot of `positions` spread over `tasks`, with levels 0..4 so that ties are common; task 0 has only
// `scarce` able workers, and `missing` positions more than that when the slot is to be short.
struct ShortSlot {
    IntMatrix aptitude, required, availability;
};

ShortSlot MakeSlot(uint32_t positions, uint32_t workers, uint32_t tasks, int32_t missing) {
    std::mt19937_64 random(kSeed);
    ShortSlot slot;
    constexpr uint32_t kScarce = 2;
    slot.aptitude.Resize(workers, tasks);
    for (uint32_t w = 0; w < workers; ++w) {
        for (uint32_t t = 0; t < tasks; ++t) {
            const int32_t level = t == 0 ? (w < kScarce ? 3 : 1) : static_cast<int32_t>(random() % 5);
            slot.aptitude.SetAt(w, t, level);
        }
    }
    slot.required.Resize(1, tasks);
    const uint32_t others = positions - kScarce;
    slot.required.SetAt(0, 0, static_cast<int32_t>(kScarce) + missing);
    for (uint32_t t = 1; t < tasks; ++t)
        slot.required.SetAt(0, t, static_cast<int32_t>(others / (tasks - 1) + (t - 1 < others % (tasks - 1) ? 1 : 0)));
    slot.availability.Resize(1, workers);
    for (uint32_t w = 0; w < workers; ++w)
        slot.availability.SetAt(0, w, 0);
    return slot;
}

// Positions, workers and tasks of the slot, then how many positions of the scarce task it lacks.
void Sizes(benchmark::internal::Benchmark* b, int64_t missing) {
    for (const auto& size : std::vector<std::vector<int64_t>>{{10, 20, 4}, {40, 80, 8}, {100, 300, 10}, {200, 400, 10}})
        b->Args({size[0], size[1], size[2], missing});
    b->Unit(benchmark::kMicrosecond);
}

ShortSlot SlotOf(const benchmark::State& state) {
    return MakeSlot(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)),
                    static_cast<uint32_t>(state.range(2)), static_cast<int32_t>(state.range(3)));
}

// With nothing missing, the reference: the search of the same slot when it can be staffed.
void BM_Search(benchmark::State& state) {
    const ShortSlot slot = SlotOf(state);
    for (auto _ : state) {
        const SlotOutcome outcome = SolveTimeSlot({slot.aptitude, slot.required, slot.availability}, 0);
        benchmark::DoNotOptimize(outcome.assignment.data());
    }
}
BENCHMARK(BM_Search)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 0); });
BENCHMARK(BM_Search)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 1); });

void BM_Breakdown(benchmark::State& state) {
    const ShortSlot slot = SlotOf(state);
    int64_t fillable = 0;
    for (auto _ : state) {
        const SlotShortage shortage = ExplainShortage({slot.aptitude, slot.required, slot.availability}, 0);
        fillable = shortage.fillable;
        benchmark::DoNotOptimize(shortage.staffing.data());
    }
    state.counters["fillable"] = static_cast<double>(fillable);
}
BENCHMARK(BM_Breakdown)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 1); });

}  // namespace

BENCHMARK_MAIN();
