#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/day.h"
#include "test_support/slot_families.h"

// One time slot as the engine sees it: every worker free, head counts in row 0 of `required`.
struct SlotInstance {
    std::string name;
    IntMatrix aptitude;      // workers x tasks
    IntMatrix required;      // 1 x tasks
    IntMatrix availability;  // 1 x workers, all free
};

// `positions` spread evenly over `tasks`, levels 0..4 so that ties are common.
SlotInstance TiedSlot(uint32_t positions, uint32_t workers, uint32_t tasks, uint64_t seed);
// As many tasks as workers, one position each, levels 2..101.
SlotInstance DenseSlot(uint32_t size, uint64_t seed);
// One task of `size` positions and as many workers, levels 2..4.
SlotInstance OneTaskSlot(uint32_t size, uint64_t seed);
// A slot of one of the shaped families, every worker free.
SlotInstance FamilyInstance(SlotFamily family, uint32_t size, uint64_t seed);

// The slots that the side-by-side comparison times, the same in every program that uses them.
std::vector<SlotInstance> ComparedSlots();

// A whole day, every row ticked: levels 0..4, head counts 0..4 per task and slot, one break in ten cells.
Day RandomDay(uint32_t slots, uint32_t workers, uint32_t tasks, uint64_t seed);

// One site's realistic day: 60 workers x 12 tasks x 96 quarter-hour slots, shifts of 8 to 10 hours with
// a half-hour break, about a third of the free workers needed, and 1 to 3 slots short of staff.
Day RealisticSite(uint64_t seed);
