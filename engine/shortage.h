#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/shift.h"
#include "engine/slot_input.h"

// Tasks of a short time slot that together need more positions than there are free workers able for
// any of them, and that share no able free worker with the slot's other bottlenecks.
struct ShortGroup {
    std::vector<int32_t> tasks;     // ascending task indexes
    int64_t positions = 0;          // their head counts together
    std::vector<int32_t> freeAble;  // free workers able for one of the tasks, by position
    int64_t missing = 0;            // positions that these workers cannot fill
    // Workers able for one of the tasks but unavailable in the slot; a plan keeps only those on a break
    // inside their hours (KeepWorkersOnBreak).
    std::vector<int32_t> onBreakAble;
    std::vector<int32_t> unskilledFree;  // free workers at level 1 for one of the tasks and able for none
};

// The workers that the suggested partial staffing gives to one task, and how many of its positions stay
// open.
struct TaskStaffing {
    int32_t task = 0;
    std::vector<int32_t> workers;  // ascending worker positions
    int64_t open = 0;
};

// Why one time slot cannot be staffed completely, and the best staffing it can have.
struct SlotShortage {
    uint32_t row = 0;                    // result row
    int64_t positions = 0;               // the slot's head count
    int64_t fillable = 0;                // positions that distinct able free workers can fill at once
    std::vector<ShortGroup> groups;      // ordered by their first task
    std::vector<TaskStaffing> staffing;  // one entry per task with a positive head count, ascending
};

// Result row `row` of `input`. `staffing` fills the most positions, then has the greatest total level,
// and is the first such staffing in the order of the full search.
SlotShortage ExplainShortage(const SlotInput& input, uint32_t row);

// Leaves in each group's onBreakAble only the workers whose hours cover the slot, by worker position.
void KeepWorkersOnBreak(SlotShortage& shortage, const std::vector<WorkerShift>& shifts);
