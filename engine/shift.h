#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

// Where a worker is in one time slot, read from the break table alone: the unavailable slots before
// the first available one and after the last are outside the worker's hours, those between two
// available ones are breaks. No cell text is interpreted.
enum class Presence : uint8_t { kAtWork, kOnBreak, kOutsideHours };

// A worker's hours: the result rows from the first available slot to the last; off when there is none.
struct WorkerShift {
    uint32_t first = 0;
    uint32_t last = 0;
    bool off = true;

    bool Covers(uint32_t slot) const { return !off && first <= slot && slot <= last; }
    // The presence in `slot`, given whether the worker is available there.
    Presence At(uint32_t slot, bool available) const {
        return available ? Presence::kAtWork : Covers(slot) ? Presence::kOnBreak : Presence::kOutsideHours;
    }
};

// One shift per column of `marks` (result rows x worker positions), a cell of CELL_BREAK marking the
// worker unavailable: the plan's availability and the result's codes both read this way.
std::vector<WorkerShift> WorkerShifts(const IntMatrix& marks);
