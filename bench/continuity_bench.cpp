// Task switches per day with and without continuity, beside slot-by-slot greedy (each slot as close to
// the one before as its best assignments allow) and the fewest possible on small days.
// Run on one core: taskset -c 5 ./build/host/bench/continuity_bench
//   continuity_bench FILE   also writes the first days of each shop family to FILE for
//                           bench/continuity_bound.sh, which finds their fewest switches as an integer program.
//   continuity_bench FILE N the days from each family's Nth (0 the first) on instead.
// Every day is checked on the way: each slot's total level and verdict must be the same in both plans.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/instances.h"
#include "engine/cell_codes.h"
#include "engine/continuity.h"
#include "engine/first_equal_rows.h"
#include "engine/plan.h"
#include "engine/search.h"
#include "test_support/case_random.h"
#include "test_support/fewest_switches.h"
#include "test_support/shift_day.h"
#include "test_support/shop_day.h"

namespace {

using Clock = std::chrono::steady_clock;

// The default plan, slot by slot, as result cell codes; a slot equal to an earlier one copies it, as
// PlanDay does.
void PlanSlotBySlot(const ShopDay& day, IntMatrix& grid) {
    const uint32_t workers = day.aptitude.Rows();
    grid.Resize(day.required.Rows(), workers);
    SlotSolver solver;
    SlotOutcome outcome;
    const std::vector<uint32_t> firstEqual = FirstEqualRows({day.aptitude, day.required, day.availability});
    for (uint32_t j = 0; j < day.required.Rows(); ++j) {
        if (firstEqual[j] != j) {
            for (uint32_t w = 0; w < workers; ++w)
                grid.SetAt(j, w, grid.At(firstEqual[j], w));
            continue;
        }
        solver.Solve({day.aptitude, day.required, day.availability}, j, outcome);
        const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
        for (uint32_t w = 0; w < workers; ++w)
            grid.SetAt(j, w, day.availability.At(j, w) == CELL_BREAK ? CELL_BREAK : fill);
        for (size_t k = 0; k < outcome.assignment.size(); ++k)
            grid.SetAt(j, static_cast<uint32_t>(outcome.assignment[k]), outcome.slots[k]);
    }
}

// Slot-by-slot greedy: each slot, among its best assignments, the one with the fewest switches from the
// slot before as it was chosen.
void PlanGreedily(const ShopDay& day, IntMatrix& grid) {
    const uint32_t workers = day.aptitude.Rows();
    grid.Resize(day.required.Rows(), workers);
    ContinuitySolver solver;
    SlotOutcome outcome;
    std::vector<int32_t> before(workers, -1);
    for (uint32_t j = 0; j < day.required.Rows(); ++j) {
        solver.Solve({day.aptitude, day.required, day.availability}, j, j > 0 ? before.data() : nullptr, nullptr,
                     outcome);
        const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
        std::fill(before.begin(), before.end(), -1);
        for (uint32_t w = 0; w < workers; ++w)
            grid.SetAt(j, w, day.availability.At(j, w) == CELL_BREAK ? CELL_BREAK : fill);
        for (size_t k = 0; k < outcome.assignment.size(); ++k) {
            grid.SetAt(j, static_cast<uint32_t>(outcome.assignment[k]), outcome.slots[k]);
            before[static_cast<size_t>(outcome.assignment[k])] = outcome.slots[k];
        }
    }
}

// The matrices of a day given as tables, as the plan reads them.
ShopDay MatricesOf(const Day& day) {
    const Plan plan = PlanDay(day, PlanMode::kSlotBySlot);
    return {plan.levels, plan.required, plan.availability};
}

Day DayOfTables(ShiftDayTables tables) {
    Day day;
    day.aptitude = std::move(tables.aptitude);
    day.timeline = std::move(tables.timeline);
    day.breaks = std::move(tables.breaks);
    day.aptitudeTicks.assign(day.aptitude.cells.Rows(), 1);
    day.timelineTicks.assign(day.timeline.cells.Rows(), 1);
    return day;
}

int64_t RowLevel(const ShopDay& day, const IntMatrix& grid, uint32_t row) {
    int64_t level = 0;
    for (uint32_t w = 0; w < grid.Columns(); ++w) {
        const int32_t code = grid.At(row, w);
        level += code >= 0 ? day.aptitude.At(w, static_cast<uint32_t>(code)) : code == CELL_SHORT ? -1 : 0;
    }
    return level;
}

struct Figures {
    double defaultSwitches = 0, greedySwitches = 0, continuitySwitches = 0, fewest = 0;
    double defaultSeconds = 0, continuitySeconds = 0;
    int days = 0, shortRows = 0, aboveFewest = 0, aboveGreedy = 0;
};

// One day for the integer program: its sizes and matrices, then per slot the total level both plans
// have (-1 when nobody works), then the switches of both plans.
void WriteDay(std::ofstream& file,
              const std::string& name,
              const ShopDay& day,
              const IntMatrix& plain,
              const IntMatrix& kept) {
    const auto write = [&file](const IntMatrix& m) {
        for (uint32_t r = 0; r < m.Rows(); ++r) {
            for (uint32_t c = 0; c < m.Columns(); ++c)
                file << (c ? " " : "") << m.At(r, c);
            file << '\n';
        }
    };
    file << "day " << name << '\n'
         << day.aptitude.Rows() << ' ' << day.aptitude.Columns() << ' ' << day.required.Rows() << '\n';
    write(day.aptitude);
    write(day.required);
    write(day.availability);
    for (uint32_t j = 0; j < plain.Rows(); ++j) {
        bool working = false;
        for (uint32_t w = 0; w < plain.Columns(); ++w)
            working = working || plain.At(j, w) >= 0;
        file << (j ? " " : "") << (working ? RowLevel(day, plain, j) : -1);
    }
    file << '\n' << CountTaskSwitches(plain) << ' ' << CountTaskSwitches(kept) << '\n';
}

std::ofstream g_days;  // open when the days are to be written
constexpr int kWrittenDays = 4;
int g_firstWritten = 0;  // the first day of each family written

using MakeDay = ShopDay (*)(uint64_t seed, const ShopShape& shape);

ShopDay ShopOf(uint64_t seed, const ShopShape& shape) {
    return MakeShopDay(shape, seed);
}

// Small shop days of random sizes, as the tests draw them.
ShopDay RandomSmallShop(uint64_t seed, const ShopShape&) {
    CaseRandom random(seed);
    const ShopShape shape{static_cast<uint32_t>(4 + random.Below(5)), static_cast<uint32_t>(2 + random.Below(3)),
                          static_cast<uint32_t>(4 + random.Below(13)), random.Chance(50)};
    return MakeShopDay(shape, static_cast<uint64_t>(random.Below(1 << 30)));
}

ShopDay RealisticSiteOf(uint64_t seed, const ShopShape&) {
    return MatricesOf(RealisticSite(seed));
}

// The store's sample day, the same on every call.
ShopDay StoreSample(uint64_t, const ShopShape&) {
    Day day;
    LoadDay(std::string(KOLVANE_SAMPLES) + "/store", day);
    return MatricesOf(day);
}

// A store's day of shifts and breaks; `shape` gives the workers, tasks and slots.
ShopDay ShiftDayOf(uint64_t seed, const ShopShape& shape) {
    ShiftDayShape shift;
    shift.workers = shape.workers;
    shift.tasks = shape.tasks;
    shift.slots = shape.slots;
    shift.stepMinutes = 720 / shape.slots > 0 ? 720 / shape.slots : 1;
    return MatricesOf(DayOfTables(MakeShiftDay(shift, seed)));
}

Figures Measure(const char* name, MakeDay make, const ShopShape& shape, int days, bool withBound) {
    Figures f;
    IntMatrix plain, greedy, kept;
    std::vector<uint32_t> failed;
    for (int d = 0; d < days; ++d) {
        const ShopDay day = make(1000 + static_cast<uint64_t>(d), shape);
        Clock::time_point start = Clock::now();
        PlanSlotBySlot(day, plain);
        f.defaultSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        PlanWithContinuity({day.aptitude, day.required, day.availability}, kept, failed);
        f.continuitySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        PlanGreedily(day, greedy);
        for (uint32_t j = 0; j < plain.Rows(); ++j) {
            if (RowLevel(day, plain, j) != RowLevel(day, kept, j) ||
                RowLevel(day, plain, j) != RowLevel(day, greedy, j)) {
                std::printf("%s, day %d, slot %u: the total level changed\n", name, d, j);
                std::exit(1);
            }
        }
        f.shortRows += static_cast<int>(failed.size());
        const uint64_t switches = CountTaskSwitches(kept);
        const uint64_t greedySwitches = CountTaskSwitches(greedy);
        f.defaultSwitches += static_cast<double>(CountTaskSwitches(plain));
        f.greedySwitches += static_cast<double>(greedySwitches);
        f.continuitySwitches += static_cast<double>(switches);
        f.aboveGreedy += switches > greedySwitches ? 1 : 0;
        if (withBound) {
            const uint64_t fewest = FewestTaskSwitches(day.aptitude, day.required, day.availability);
            f.fewest += static_cast<double>(fewest);
            f.aboveFewest += switches > fewest ? 1 : 0;
        }
        if (g_days.is_open() && !withBound && make != StoreSample && d >= g_firstWritten &&
            d < g_firstWritten + kWrittenDays && day.required.Rows() < 1000)
            WriteDay(g_days, std::string(name) + " #" + std::to_string(d + 1), day, plain, kept);
        ++f.days;
    }
    return f;
}

void Print(const char* name, const Figures& f, bool withBound) {
    const double n = f.days;
    std::printf("%-30s %5d %8.1f %7.2f %8.2f", name, f.days, f.defaultSwitches / n, f.greedySwitches / n,
                f.continuitySwitches / n);
    if (withBound)
        std::printf(" %7.2f %6d", f.fewest / n, f.aboveFewest);
    else
        std::printf(" %7s %6s", "-", "-");
    std::printf(" %6d %9.3f %9.3f %5.2f %6.1f\n", f.aboveGreedy, 1e3 * f.defaultSeconds / n,
                1e3 * f.continuitySeconds / n, f.continuitySeconds / f.defaultSeconds, f.shortRows / n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2)
        g_days.open(argv[1]);
    if (argc >= 3)
        g_firstWritten = std::atoi(argv[2]);
    std::printf("%-30s %5s %8s %7s %8s %7s %6s %6s %9s %9s %5s %6s\n", "days (workers x tasks x slots)", "days",
                "default", "greedy", "kept", "fewest", ">few", ">grd", "ms plain", "ms kept", "x", "short");
    // Days with the fewest switches beside them are small enough to try every plan.
    const struct {
        const char* name;
        MakeDay make;
        ShopShape shape;
        int days;
        bool withBound;
    } kFamilies[] = {
        {"shop 60x12x96", ShopOf, {60, 12, 96, false}, 50, false},
        {"shop 60x12x96, ties", ShopOf, {60, 12, 96, true}, 50, false},
        {"shop 60x12x96, 2-4 skills", ShopOf, {60, 12, 96, false, 2}, 50, false},
        {"shop 60x12x96, 2-4, ties", ShopOf, {60, 12, 96, true, 2}, 50, false},
        {"site 60x12x96", RealisticSiteOf, {}, 50, false},
        {"store sample 40x10x26", StoreSample, {}, 50, false},
        {"shifts 40x10x26", ShiftDayOf, {40, 10, 26}, 50, false},
        {"shifts 60x12x48", ShiftDayOf, {60, 12, 48}, 50, false},
        {"small 7x3x12", ShopOf, {7, 3, 12, false}, 100, true},
        {"small 7x3x12, ties", ShopOf, {7, 3, 12, true}, 100, true},
        {"small 8x4x16", ShopOf, {8, 4, 16, false}, 50, true},
        {"small 8x4x16, ties", ShopOf, {8, 4, 16, true}, 30, true},
        {"small 9x4x24", ShopOf, {9, 4, 24, false}, 30, true},
        {"small 10x4x24, 2-4 skills", ShopOf, {10, 4, 24, false, 2}, 30, true},
        {"small 10x4x24, ties", ShopOf, {10, 4, 24, true, 2}, 30, true},
        {"small, random sizes", RandomSmallShop, {}, 3000, true},
        {"shifts 6x3x10", ShiftDayOf, {6, 3, 10}, 1000, true},
        {"large 300x30x2000", ShopOf, {300, 30, 2000, false}, 2, false},
    };
    for (const auto& family : kFamilies)
        Print(family.name, Measure(family.name, family.make, family.shape, family.days, family.withBound),
              family.withBound);
    return 0;
}
