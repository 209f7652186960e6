/*
 * Builds the slots and whole days that the benchmarks solve, with every random number drawn from a
 * generator seeded by the caller. The slot builders make one-row integer matrices that go to a
 * solver directly, while the day builders write text tables with a label or name in column 0, as a
 * plan reads them. Within a builder the order of the draws is part of the result: adding, dropping
 * or moving one draw changes all later values for the same seed, so timings before and after would
 * be of different input.
 */
#include "bench/instances.h"

#include <random>
#include <utility>

namespace {

// Sizes the three matrices for a single slot in row 0 and sets the availability cells to 0. Levels
// and head counts are left for the caller to fill.
SlotInstance EmptySlot(std::string name, uint32_t workers, uint32_t tasks) {
    SlotInstance slot;
    slot.name = std::move(name);
    slot.aptitude.Resize(workers, tasks);
    slot.required.Resize(1, tasks);
    slot.availability.Resize(1, workers);
    for (uint32_t w = 0; w < workers; ++w)
        slot.availability.SetAt(0, w, 0);
    return slot;
}

// Draws each level from lowest to lowest + count - 1, worker by worker, so 2 and 3 give levels 2
// to 4. The count must be positive. The plain remainder, unlike a standard distribution, gives the
// same levels with every standard library.
void RandomLevels(SlotInstance& slot, std::mt19937_64& random, int32_t lowest, int32_t count) {
    for (uint32_t w = 0; w < slot.aptitude.Rows(); ++w) {
        for (uint32_t t = 0; t < slot.aptitude.Columns(); ++t)
            slot.aptitude.SetAt(w, t, lowest + static_cast<int32_t>(random() % static_cast<uint64_t>(count)));
    }
}

// A day without rows yet: the column names of `tasks` tasks, "name" and "time" first.
Day DayOfTasks(uint32_t tasks) {
    // The breaks table gets only its "time" column here, because its other columns are workers,
    // which the caller appends.
    Day day;
    day.aptitude.header = {"name"};
    day.timeline.header = {"time"};
    day.breaks.header = {"time"};
    for (uint32_t t = 0; t < tasks; ++t) {
        day.aptitude.header.push_back("task" + std::to_string(t));
        day.timeline.header.push_back("task" + std::to_string(t));
    }
    return day;
}

// A quarter-hour slot's label, 0:0 for the first.
std::string SlotLabel(uint32_t slot) {
    // Slot 37 becomes 9:15. Minutes are not padded and hours do not wrap at midnight, so slot 96
    // is 24:0 and long days keep distinct labels.
    return std::to_string(slot / 4) + ":" + std::to_string(slot % 4 * 15);
}

}  // namespace

// Only five different levels, 0 to 4, so many assignments reach the same total. The number of
// tasks must not be 0.
SlotInstance TiedSlot(uint32_t positions, uint32_t workers, uint32_t tasks, uint64_t seed) {
    SlotInstance slot =
        EmptySlot(std::to_string(positions) + "x" + std::to_string(workers) + " (" + std::to_string(tasks) + " tasks)",
                  workers, tasks);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 0, 5);
    // The first positions % tasks tasks take one extra, so the head counts add up to exactly the
    // positions: 10 over 4 tasks gives 3, 3, 2, 2.
    for (uint32_t t = 0; t < tasks; ++t)
        slot.required.SetAt(0, t, static_cast<int32_t>(positions / tasks + (t < positions % tasks ? 1 : 0)));
    return slot;
}

// As many tasks as workers, each wanting one person, with levels spread over 2 to 101 so that ties
// are rarer.
SlotInstance DenseSlot(uint32_t size, uint64_t seed) {
    SlotInstance slot = EmptySlot("dense " + std::to_string(size), size, size);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 2, 100);
    for (uint32_t t = 0; t < size; ++t)
        slot.required.SetAt(0, t, 1);
    return slot;
}

// The one task asks for every worker, so nobody can be left out, and the levels are only 2, 3 or
// 4.
SlotInstance OneTaskSlot(uint32_t size, uint64_t seed) {
    SlotInstance slot = EmptySlot("one task " + std::to_string(size), size, 1);
    std::mt19937_64 random(seed);
    RandomLevels(slot, random, 2, 3);
    slot.required.SetAt(0, 0, static_cast<int32_t>(size));
    return slot;
}

// The family's slot as the engine sees it.
SlotInstance FamilyInstance(SlotFamily family, uint32_t size, uint64_t seed) {
    FamilySlot shaped = MakeFamilySlot(family, size, seed);
    SlotInstance slot;
    slot.name = std::move(shaped.name);
    slot.aptitude = std::move(shaped.aptitude);
    slot.required = std::move(shaped.required);
    // The row count comes from the slot's own matrix, since the one in shaped has been moved from.
    slot.availability.Resize(1, slot.aptitude.Rows());
    return slot;
}

std::vector<SlotInstance> ComparedSlots() {
    constexpr uint64_t kSeed = 12345;
    std::vector<SlotInstance> slots;
    slots.push_back(TiedSlot(10, 20, 4, kSeed));
    slots.push_back(TiedSlot(40, 80, 8, kSeed));
    slots.push_back(TiedSlot(100, 300, 10, kSeed));
    slots.push_back(TiedSlot(200, 400, 10, kSeed));
    slots.push_back(TiedSlot(2000, 3000, 10, kSeed));
    slots.push_back(OneTaskSlot(2000, kSeed));
    for (const uint32_t size : {500u, 600u, 700u, 2000u})
        slots.push_back(DenseSlot(size, kSeed));
    for (const SlotFamily family : AllSlotFamilies()) {
        for (const uint32_t size : {100u, 250u, 500u, 1000u, 2000u})
            slots.push_back(FamilyInstance(family, size, kSeed));
    }
    return slots;
}

// Head counts and levels are drawn independently, each 0 to 4, so nothing ensures that a slot can
// be staffed. About one break cell in ten is marked.
Day RandomDay(uint32_t slots, uint32_t workers, uint32_t tasks, uint64_t seed) {
    std::mt19937_64 random(seed);
    Day t = DayOfTasks(tasks);
    t.aptitude.cells.Resize(workers, tasks + 1);
    for (uint32_t w = 0; w < workers; ++w) {
        // Added in the same order as the aptitude rows, so break column w + 1 belongs to aptitude
        // row w.
        t.breaks.header.push_back("worker" + std::to_string(w));
        t.aptitude.cells.SetAt(w, 0, "worker" + std::to_string(w));
        for (uint32_t k = 0; k < tasks; ++k)
            t.aptitude.cells.SetAt(w, k + 1, std::to_string(random() % 5));
    }
    t.timeline.cells.Resize(slots, tasks + 1);
    t.breaks.cells.Resize(slots, workers + 1);
    for (uint32_t r = 0; r < slots; ++r) {
        const std::string label = SlotLabel(r);
        t.timeline.cells.SetAt(r, 0, label);
        t.breaks.cells.SetAt(r, 0, label);
        for (uint32_t k = 0; k < tasks; ++k)
            t.timeline.cells.SetAt(r, k + 1, std::to_string(random() % 5));
        for (uint32_t w = 0; w < workers; ++w)
            t.breaks.cells.SetAt(r, w + 1, random() % 10 == 0 ? "x" : "");
    }
    t.aptitudeTicks = EveryRowTicked(t.aptitude);
    t.timelineTicks = EveryRowTicked(t.timeline);
    return t;
}

// The generator of bench/make_sites.py in C++ (other random numbers, the same shape).
Day RealisticSite(uint64_t seed) {
    constexpr uint32_t kWorkers = 60, kTasks = 12, kSlots = 96;
    std::mt19937_64 random(seed);
    const auto below = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const auto chance = [&random](double p) { return static_cast<double>(random() % 1000000) < p * 1e6; };
    Day day = DayOfTasks(kTasks);
    std::vector<std::vector<int32_t>> levels(kWorkers, std::vector<int32_t>(kTasks));
    day.aptitude.cells.Resize(kWorkers, kTasks + 1);
    for (uint32_t w = 0; w < kWorkers; ++w) {
        day.breaks.header.push_back("worker" + std::to_string(w));
        day.aptitude.cells.SetAt(w, 0, "worker" + std::to_string(w));
        for (uint32_t t = 0; t < kTasks; ++t) {
            constexpr int32_t kAble[] = {2, 3, 3, 4};
            constexpr int32_t kUnable[] = {0, 0, 1};
            // Half the cells get a level of 2 or more, which the rest of this function counts as
            // able. The repeated entries are weights: 3 is twice as likely as 2 or 4, and 0 twice
            // as likely as 1.
            levels[w][t] = chance(0.5) ? kAble[below(4)] : kUnable[below(3)];
            day.aptitude.cells.SetAt(w, t + 1, std::to_string(levels[w][t]));
        }
    }
    // Shifts of 8 to 10 hours starting between 5:00 and 14:00, with a half-hour break in the middle.
    std::vector<std::vector<bool>> off(kWorkers, std::vector<bool>(kSlots, true));
    for (uint32_t w = 0; w < kWorkers; ++w) {
        const uint32_t start = 20 + below(37), length = 32 + below(9);
        // The break starts within two slots of the middle. A start of 20 with length 32 and a draw
        // of 0 gives 34, so slots 34 and 35 are off, 8:30 to 9:00.
        const uint32_t pause = start + length / 2 + below(5) - 2;
        for (uint32_t s = start; s < std::min(kSlots, start + length); ++s)
            off[w][s] = pause <= s && s < pause + 2;
    }
    std::vector<std::vector<int32_t>> required(kSlots, std::vector<int32_t>(kTasks));
    for (uint32_t s = 0; s < kSlots; ++s) {
        std::vector<uint32_t> free;
        for (uint32_t w = 0; w < kWorkers; ++w) {
            if (!off[w][s])
                free.push_back(w);
        }
        // About a third of the free workers are needed, spread over the tasks they are able for.
        for (size_t k = 0; k < free.size() / 3; ++k) {
            // Draws are with replacement, so one worker can add demand more than once. With fewer
            // than three free workers the loop does not run, which also keeps below from dividing
            // by zero.
            const uint32_t w = free[below(static_cast<uint32_t>(free.size()))];
            std::vector<uint32_t> able;
            for (uint32_t t = 0; t < kTasks; ++t) {
                if (levels[w][t] >= 2)
                    able.push_back(t);
            }
            if (!able.empty())
                ++required[s][able[below(static_cast<uint32_t>(able.size()))]];
        }
    }
    // A few slots ask one task for one more worker than are free and able for it.
    for (uint32_t k = 1 + below(3); k > 0; --k) {
        // Slots 24 to 83, from 6:00 to 20:45.
        const uint32_t s = 24 + below(60), t = below(kTasks);
        int32_t ableFree = 0;
        for (uint32_t w = 0; w < kWorkers; ++w)
            ableFree += !off[w][s] && levels[w][t] >= 2 ? 1 : 0;
        // Replaces the count drawn above instead of adding to it. With 9 able and free the task
        // asks for 10, and with none it asks for 1, so it is always one short.
        required[s][t] = ableFree + 1;
    }
    day.timeline.cells.Resize(kSlots, kTasks + 1);
    day.breaks.cells.Resize(kSlots, kWorkers + 1);
    for (uint32_t s = 0; s < kSlots; ++s) {
        const std::string label = SlotLabel(s);
        day.timeline.cells.SetAt(s, 0, label);
        day.breaks.cells.SetAt(s, 0, label);
        for (uint32_t t = 0; t < kTasks; ++t)
            day.timeline.cells.SetAt(s, t + 1, std::to_string(required[s][t]));
        // Hours outside the shift get the same mark as the break, since this table is the only
        // place where a worker's absence is recorded.
        for (uint32_t w = 0; w < kWorkers; ++w)
            day.breaks.cells.SetAt(s, w + 1, off[w][s] ? "休" : "");
    }
    day.aptitudeTicks = EveryRowTicked(day.aptitude);
    day.timelineTicks = EveryRowTicked(day.timeline);
    return day;
}
