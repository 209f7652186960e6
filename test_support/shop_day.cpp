/*
 * Generates a random but repeatable working day from a shape and a seed. MakeShopDay draws the
 * workers' levels first, then their shifts, and last derives the head counts from the free workers
 * of each slot and the Load curve. All draws come from one sequence, so an added or moved draw
 * changes everything drawn after it.
 */
#include "test_support/shop_day.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "test_support/case_random.h"

namespace {

constexpr int32_t kOff = -3;  // the engine's break mark

// Takes the position in the day from 0 to 1. The ramp is full from x = 0.1; the peaks reach about
// 0.8 at 0.28 and 0.7 at 0.6.
double Load(double x) {
    const double lunch = std::exp(-std::pow((x - 0.28) / 0.06, 2));
    const double evening = std::exp(-std::pow((x - 0.6) / 0.08, 2));
    const double ramp = std::min(1.0, 0.4 + x * 6);
    return ramp * (0.5 + 0.3 * lunch + 0.2 * evening);
}

}  // namespace

ShopDay MakeShopDay(const ShopShape& shape, uint64_t seed) {
    CaseRandom random(seed);
    const int32_t workers = static_cast<int32_t>(shape.workers);
    const int32_t tasks = static_cast<int32_t>(shape.tasks);
    const int32_t slots = static_cast<int32_t>(shape.slots);
    ShopDay day;
    day.aptitude.Resize(shape.workers, shape.tasks);
    for (int32_t w = 0; w < workers; ++w) {
        // Every level starts at 0 or 1, below what counts as able; the next loop raises some of
        // them.
        for (int32_t t = 0; t < tasks; ++t)
            day.aptitude.SetAt(w, t, random.Below(2));
        for (int32_t k = std::min(tasks, static_cast<int32_t>(shape.skills) + random.Below(3)); k > 0; --k) {
            const int32_t level = shape.ties ? 3 : 2 + random.Below(3);
            day.aptitude.SetAt(w, random.Below(tasks), level);
        }
    }
    day.availability.Resize(shape.slots, shape.workers);
    for (int32_t w = 0; w < workers; ++w) {
        const bool longShift = w % 3 != 2;
        // With 96 slots a long shift has 48 + 6 = 54 and a short one 24 to 32.
        const int32_t length =
            std::max(1, longShift ? slots / 2 + slots / 16 : slots / 4 + random.Below(slots / 12 + 1));
        const int32_t start = random.Below(std::max(1, slots - length + 1));
        const int32_t lunch = std::max(1, slots / 16);
        // In a 54-slot shift the 6-slot lunch begins 21 to 27 slots after the start, so it stays
        // inside the shift.
        const int32_t lunchStart = start + length / 2 - lunch / 2 + random.Below(lunch + 1) - lunch / 2;
        for (int32_t j = 0; j < slots; ++j) {
            const bool onShift = j >= start && j < start + length;
            const bool atLunch = longShift && j >= lunchStart && j < lunchStart + lunch;
            day.availability.SetAt(j, w, onShift && !atLunch ? 0 : kOff);
        }
    }
    // Task t's share falls with t, so a few tasks take most positions, as tills and shelves do.
    std::vector<double> share(static_cast<size_t>(tasks));
    double total = 0;
    for (int32_t t = 0; t < tasks; ++t)
        total += share[static_cast<size_t>(t)] = 1.0 / (1 + t);
    day.required.Resize(shape.slots, shape.tasks);
    for (int32_t j = 0; j < slots; ++j) {
        int32_t free = 0;
        for (int32_t w = 0; w < workers; ++w)
            free += day.availability.At(j, w) == 0 ? 1 : 0;
        const double positions = free * 0.75 * Load((j + 0.5) / slots);
        // Each task is rounded by itself, so the sum can differ slightly from `positions`. With
        // three tasks, 11 positions become 6, 3 and 2.
        for (int32_t t = 0; t < tasks; ++t)
            day.required.SetAt(j, t, static_cast<int32_t>(positions * share[static_cast<size_t>(t)] / total + 0.5));
    }
    return day;
}
