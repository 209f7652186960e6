#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "core/table.h"

// A pin fixes, for one time slot and one worker, either a task or a free cell; the rest of the slot is
// planned around it by the usual rule. The pins table is laid out as the break table: time slots as
// rows, workers as columns after the label column, matched by position; a cell holds a task's name as
// the aptitude header has it, the kept-free marker (engine_texts::kKeptFree), or nothing.

// The availability mark of a worker whom a pin holds in a slot: neither free for the search nor on a
// break. Only the search's own input carries it.
inline constexpr int32_t kPinnedMark = -4;
// What PinCode gives for a text that names no task.
inline constexpr int32_t kNoTask = -100;
// What Plan::PinAt gives for a cell without a pin.
inline constexpr int32_t kNoPin = -101;

// Why a pin of the table was not applied.
enum class PinFault : uint8_t {
    kNoSuchTask,      // the text is neither a task of the aptitude header nor the kept-free marker
    kWorkerUnticked,  // the worker does not take part in the run
    kSlotUnticked,    // the time slot is not planned
    kOnBreak,         // the break table marks the worker unavailable in the slot
};

// A pin that holds: result row, worker position, and the task or CELL_FREE.
struct HeldPin {
    uint32_t row = 0;
    uint32_t worker = 0;
    int32_t code = 0;
};

// A pin that could not hold, by its table's data row (the time slot) and the worker's aptitude data row.
struct UnheldPin {
    uint32_t slotRow = 0;
    uint32_t workerRow = 0;
    PinFault fault = PinFault::kNoSuchTask;
};

// How the run took the pins table.
enum class PinsState : uint8_t {
    kNone,           // no pins table was given
    kRead,           // its pins were applied or reported
    kShapeMismatch,  // not break.csv's shape: not read at all
};

struct Day;

// Why a pin could not hold, in code page 932, naming its slot (label and row of the table, from 1) and
// worker (name and column, from 1).
std::string DescribeUnheldPin(const Day& day, const UnheldPin& pin);
// The reason alone.
const char* PinFaultText(PinFault fault);
// Why a pins table of another shape than the break table's is not read, with both shapes.
std::string DescribePinsShape(const Day& day);

// A pin cell's code: the first task of that name in the aptitude header (index t + 1, exact bytes),
// CELL_FREE for the kept-free marker, kNoTask otherwise.
int32_t PinCode(const std::vector<std::string>& aptitudeHeader, std::string_view text);

// The text a pins table holds for a code: the task's name or the kept-free marker.
std::string PinText(const std::vector<std::string>& aptitudeHeader, int32_t code);

// A cell code's pin, or kNoPin, from pins ordered by row, then worker.
int32_t FindPin(std::span<const HeldPin> pins, uint32_t row, uint32_t worker);

// The search's input once the pins of every slot hold: each pinned worker marked kPinnedMark and each
// pinned task's head count lowered by one, never below zero. `pins` ordered by row, then worker.
void LeaveToSearch(std::span<const HeldPin> pins,
                   const IntMatrix& availability,
                   const IntMatrix& required,
                   IntMatrix& leftAvailability,
                   IntMatrix& leftRequired);

// One slot's part of LeaveToSearch, with the slot's own pins, into rows of matrices already sized.
void LeaveSlotToSearch(std::span<const HeldPin> slotPins,
                       uint32_t row,
                       const IntMatrix& availability,
                       const IntMatrix& required,
                       IntMatrix& leftAvailability,
                       IntMatrix& leftRequired);
