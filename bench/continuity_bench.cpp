// Task switches per day with and without continuity, and the fewest possible on small days.
// Run on one core: taskset -c 0 ./build/host/bench/continuity_bench
//   continuity_bench FILE   also writes the first days of each shop family to FILE for
//                           bench/continuity_bound.sh, which finds their fewest switches as an integer program.
// Every day is checked on the way: each slot's total level and verdict must be the same in both plans.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/continuity.h"
#include "engine/search.h"
#include "test_support/fewest_switches.h"
#include "test_support/shop_day.h"

namespace {

using Clock = std::chrono::steady_clock;

// The default plan, slot by slot, as result cell codes.
void PlanSlotBySlot(const ShopDay& day, IntMatrix& grid) {
    const uint32_t workers = day.aptitude.Rows();
    grid.Resize(day.required.Rows(), workers);
    SlotSolver solver;
    SlotOutcome outcome;
    for (uint32_t j = 0; j < day.required.Rows(); ++j) {
        solver.Solve({day.aptitude, day.required, day.availability}, j, outcome);
        const int32_t fill = outcome.verdict == SlotVerdict::kShortOfStaff ? CELL_SHORT : CELL_FREE;
        for (uint32_t w = 0; w < workers; ++w)
            grid.SetAt(j, w, day.availability.At(j, w) == CELL_BREAK ? CELL_BREAK : fill);
        for (size_t k = 0; k < outcome.assignment.size(); ++k)
            grid.SetAt(j, static_cast<uint32_t>(outcome.assignment[k]), outcome.slots[k]);
    }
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
    double defaultSwitches = 0, continuitySwitches = 0, fewest = 0;
    double defaultSeconds = 0, continuitySeconds = 0;
    int days = 0, shortRows = 0;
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

Figures Measure(const char* name, const ShopShape& shape, int days, bool withBound) {
    Figures f;
    IntMatrix plain, kept;
    std::vector<uint32_t> failed;
    for (int d = 0; d < days; ++d) {
        const ShopDay day = MakeShopDay(shape, 1000 + static_cast<uint64_t>(d));
        Clock::time_point start = Clock::now();
        PlanSlotBySlot(day, plain);
        f.defaultSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        PlanWithContinuity({day.aptitude, day.required, day.availability}, kept, failed);
        f.continuitySeconds += std::chrono::duration<double>(Clock::now() - start).count();
        for (uint32_t j = 0; j < plain.Rows(); ++j) {
            if (RowLevel(day, plain, j) != RowLevel(day, kept, j)) {
                std::printf("day %d, slot %u: the total level changed\n", d, j);
                std::exit(1);
            }
        }
        f.shortRows += static_cast<int>(failed.size());
        f.defaultSwitches += static_cast<double>(CountTaskSwitches(plain));
        f.continuitySwitches += static_cast<double>(CountTaskSwitches(kept));
        if (withBound)
            f.fewest += static_cast<double>(FewestTaskSwitches(day.aptitude, day.required, day.availability));
        if (g_days.is_open() && !withBound && d < kWrittenDays && shape.slots < 1000)
            WriteDay(g_days, std::string(name) + " #" + std::to_string(d + 1), day, plain, kept);
        ++f.days;
    }
    return f;
}

void Print(const char* name, const Figures& f, bool withBound) {
    const double n = f.days;
    const double removed = 100.0 * (f.defaultSwitches - f.continuitySwitches) / f.defaultSwitches;
    std::printf("%-28s %9.1f %11.1f %8.1f%%", name, f.defaultSwitches / n, f.continuitySwitches / n, removed);
    if (withBound) {
        const double possible = 100.0 * (f.defaultSwitches - f.fewest) / f.defaultSwitches;
        std::printf(" %8.1f %8.1f%%", f.fewest / n, possible);
    } else {
        std::printf(" %8s %9s", "-", "-");
    }
    std::printf(" %9.3f %9.3f %6.1f\n", 1e3 * f.defaultSeconds / n, 1e3 * f.continuitySeconds / n, f.shortRows / n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2)
        g_days.open(argv[1]);
    std::printf("%-28s %9s %11s %9s %8s %9s %9s %9s %6s\n", "days (workers x tasks x slots)", "default", "continuity",
                "removed", "fewest", "possible", "ms plain", "ms kept", "short");
    // Days with the fewest switches beside them are small enough to try every plan.
    const struct {
        const char* name;
        ShopShape shape;
        int days;
        bool withBound;
    } kFamilies[] = {
        {"shop 60x12x96", {60, 12, 96, false}, 50, false},
        {"shop 60x12x96, ties", {60, 12, 96, true}, 50, false},
        {"shop 60x12x96, 2-4 skills", {60, 12, 96, false, 2}, 50, false},
        {"shop 60x12x96, 2-4, ties", {60, 12, 96, true, 2}, 50, false},
        {"small 7x3x12", {7, 3, 12, false}, 100, true},
        {"small 7x3x12, ties", {7, 3, 12, true}, 100, true},
        {"small 8x4x16", {8, 4, 16, false}, 50, true},
        {"small 8x4x16, ties", {8, 4, 16, true}, 30, true},
        {"small 9x4x24", {9, 4, 24, false}, 30, true},
        {"small 10x4x24, 2-4 skills", {10, 4, 24, false, 2}, 30, true},
        {"small 10x4x24, ties", {10, 4, 24, true, 2}, 30, true},
        {"large 300x30x2000", {300, 30, 2000, false}, 2, false},
    };
    for (const auto& family : kFamilies)
        Print(family.name, Measure(family.name, family.shape, family.days, family.withBound), family.withBound);
    return 0;
}
