#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "engine/plan.h"
#include "engine/search.h"

// What a pin would do to one time slot of a plan: the slot planned again by the usual rule with the
// pin in place of the cell's own, the slot's other pins kept.
struct PinOutcome {
    int32_t code = 0;      // the task pinned; for a candidate, the worker position
    bool isShort = false;  // the slot would be short of staff
    int64_t total = 0;     // else its greatest total level, the pinned workers' levels included; 0 if short
};

// The choices of the result window's menu on one worker's cell.
struct CellPinOptions {
    bool isShort = false;  // the slot as planned now
    int64_t total = 0;     // its total level now, when it is not short
    // Each task that the slot needs and the worker is able for (level 2 or more), and the task the
    // worker is pinned to, in task order.
    std::vector<PinOutcome> tasks;
    // The cell's task (-1 for none) and, for it, each free worker of the slot as if pinned to it in
    // place of this cell's pin: the greatest totals first, the short last, ties by worker position.
    int32_t cellTask = -1;
    std::vector<PinOutcome> candidates;
};

// The options of result row `row`, worker position `worker`; none for a worker who is not free there.
// Valid while the plan is.
class PinOptionFinder {
  public:
    CellPinOptions Find(const Plan& plan, uint32_t row, uint32_t worker);

  private:
    // The slot's best with `worker` pinned to `code` (kNoPin: its pin taken away), the other pins kept.
    PinOutcome Try(const Plan& plan, uint32_t row, uint32_t worker, int32_t code, int32_t dropped);

    IntMatrix m_availability;  // one row: the slot's marks for the trial
    IntMatrix m_required;      // one row: its head counts
    SlotSolver m_solver;
    SlotOutcome m_outcome;
};

// What a choice does to the slot as it stands, for the menu (code page 932): "（合計 −1）", "（±0）",
// "（人数不足になります）", and for a slot short now "（人数不足のまま）" or "（人数不足が解消・合計 31）".
std::string ChangeText(const CellPinOptions& options, const PinOutcome& outcome);

// The result table's cells that a pin holds (1) and the others (0), as wide as the table: the label
// column first, then one column per worker position.
IntMatrix PinMarks(const Plan& plan);

// A plan's total level in one result row, from its codes.
int64_t RowLevelTotal(const Plan& plan, uint32_t row);
