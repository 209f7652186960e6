#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"
#include "engine/day.h"
#include "engine/shortage.h"

struct DayGrid;

struct OutputOutcome {
    // One of the five check messages (code page 932), or nullptr when the result below is valid.
    const char* message = nullptr;
    Table result;                      // "" then the ticked workers' names; ticked slots x (1 + ticked workers)
    std::vector<uint32_t> failedRows;  // result rows that were short of staff, ascending
    IntMatrix codes;                   // the result grid: each cell's code, ticked time slots x ticked workers
    // The aptitude rows of the result's workers and the timeline rows of its time slots, in order.
    std::vector<int32_t> workerRows;
    std::vector<int32_t> slotRows;
    // Why each failed row is short, in the same order.
    std::vector<SlotShortage> shortages;
    // The ticked workers' levels (ticked workers x tasks) and the ticked slots' head counts (ticked slots
    // x tasks), as the search saw them. A run that stops at a check has neither, except that the levels
    // are built before the time slots' ticks are looked at.
    std::optional<IntMatrix> levels;
    std::optional<IntMatrix> required;
};

// How the time slots are planned. Slot by slot, each takes the first of its best assignments. With
// continuity, each still takes one of its best assignments, chosen over the whole day so that workers
// change tasks as seldom as they can; the slots short of staff are the same.
enum class PlanMode { kSlotBySlot, kContinuity };

// One whole run, from the day's tables and ticks to the result table. Checks come in a fixed order and
// the first that fails is the only message.
OutputOutcome RunOutput(const Day& day, PlanMode mode = PlanMode::kSlotBySlot);

// The outcome of a day that PlanDayGrid has planned into `plan`: its result table, failed rows and their
// shortages, and copies of its matrices.
OutputOutcome OutcomeOfDay(const Day& day, const DayGrid& plan);
