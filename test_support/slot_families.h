#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

// Shaped time slots whose structure stresses one part of the slot search or another, for the tests
// that compare the search with slower references and for the benchmarks that time it. Every worker is
// free; levels below 2 make a pair unable.
struct FamilySlot {
    std::string name;
    IntMatrix aptitude;  // workers x tasks
    IntMatrix required;  // 1 x tasks: head counts
};

enum class SlotFamily {
    // `size` one-position tasks: a lower ring and an upper group joined by one worker of the last task,
    // whose fixing cuts the only way from the upper group down.
    kTrap,
    kTrapWithSurplus,  // the trap with a quarter more workers, able for the upper group only
    kTrapShuffled,     // the trap with workers and tasks in a random order
    kTrapTwoPerTask,   // the trap with every worker twinned and every task of two positions
    // One-position tasks where worker w is better (3) for the tasks from w on than for the others (2).
    kStaircase,
    kStaircaseWithSurplus,  // and a quarter more workers at level 2 for every task
    // Level 2 + |w - t|: the far pairs are best, the reversed order one of a great many best.
    kNegativeDiagonal,
    // Twice as many workers as one-position tasks, each able for three tasks or so.
    kWideSparse,
    kSingleRandom,  // one-position tasks, levels 0..4 at random but each worker able for its own task
};

// Every family, in the order above.
std::vector<SlotFamily> AllSlotFamilies();

// The family's slot of `size` positions (rounded down to even for the traps, to a multiple of 4 for two
// per task; at least 4 for those); every one can be staffed. `seed` for the random ones.
FamilySlot MakeFamilySlot(SlotFamily family, uint32_t size, uint64_t seed);
