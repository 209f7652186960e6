#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/coded_csv.h"
#include "core/matrix.h"
#include "engine/day.h"
#include "engine/pins.h"
#include "engine/plan_mode.h"
#include "engine/search.h"
#include "engine/shortage.h"

// One run of a day: the single model that the result table, the breakdown, the staffing, the colours,
// the chart, the page and the JSON are views of. Names and labels are read from the day's tables
// through the rows the run took, so the day must outlive the plan; nothing of it is copied as text.
// Kept from one run to the next, its matrices, lists and solver keep their storage.
struct Plan {
    const Day* day = nullptr;
    PlanMode mode = PlanMode::kSlotBySlot;  // how the slots were planned, which titles name
    // One of the five check messages (code page 932), or nullptr when the plan below is valid.
    const char* message = nullptr;
    std::vector<int32_t> workerRows;  // aptitude rows of the worker positions, the result's columns
    std::vector<int32_t> slotRows;    // timeline rows of the result rows
    IntMatrix codes;                  // result rows x worker positions: each cell's code (cell_codes.h)
    std::vector<uint32_t> shortRows;  // result rows that were short of staff, ascending
    // The ticked workers' levels (worker positions x tasks) and the ticked slots' head counts (result
    // rows x tasks), as the search saw them. A run that stops at a check has neither, except that the
    // levels are built before the time slots' ticks are looked at.
    bool levelsBuilt = false;
    bool requiredBuilt = false;
    IntMatrix levels;
    IntMatrix required;
    IntMatrix availability;            // result rows x worker positions: 0 free, CELL_BREAK
    std::vector<uint32_t> firstEqual;  // per result row, the first row with the same slot

    // The day's pins: how the table was taken, the pins that hold (by result row, then worker
    // position; their cells in `codes` hold their codes, short rows too) and those that could not (by
    // slot row, then worker row). When any pin holds, the search solved what the pins leave:
    // `leftAvailability` marks the pinned workers kPinnedMark and `leftRequired` has each pinned task's
    // head count lowered by one, never below zero.
    PinsState pinsState = PinsState::kNone;
    std::vector<HeldPin> pins;
    std::vector<UnheldPin> unheldPins;
    IntMatrix leftAvailability;
    IntMatrix leftRequired;
    // The input that the search solved every slot from.
    SlotInput SearchInput() const;
    // The pin of a result cell: its task or CELL_FREE, kNoPin when none holds there.
    int32_t PinAt(uint32_t row, uint32_t worker) const { return FindPin(pins, row, worker); }

    // Why each short row is short, in the order of shortRows. Worked out when first asked for, so a run
    // that writes the result alone never pays for it; a plan is used by one thread at a time.
    const std::vector<SlotShortage>& Shortages() const;
    mutable std::vector<SlotShortage> shortages;
    mutable bool shortagesExplained = false;

    // The search's working storage.
    SlotSolver solver;
    SlotOutcome outcome;

    uint32_t Workers() const { return static_cast<uint32_t>(workerRows.size()); }
    uint32_t Slots() const { return static_cast<uint32_t>(slotRows.size()); }
    // Worker position w's name and result row j's time label; empty outside the plan.
    std::string_view WorkerName(uint32_t w) const;
    std::string_view SlotLabel(uint32_t j) const;
    // Task t's name, from the aptitude header (index t + 1); empty for a task without one.
    std::string_view TaskName(int32_t task) const;
    // The result table's text of a cell code.
    std::string_view CellText(int32_t code) const;
};

// The checks and the search of the output command. Checks come in a fixed order and the first that
// fails is the only message. Cell texts become numbers and break marks as they are read.
Plan PlanDay(const Day& day, PlanMode mode = PlanMode::kSlotBySlot);
// The same into a plan kept from an earlier run, whose storage it reuses.
void PlanDay(const Day& day, PlanMode mode, Plan& reused);

// The result table as the file and the window hold it: the column of time labels headed by an empty
// name, then one column per worker position, each cell its code's text. Valid while the plan is.
class ResultRows final : public CodedRows {
  public:
    explicit ResultRows(const Plan& plan);

    uint32_t Rows() const override { return m_plan->Slots(); }
    uint32_t CodedColumns() const override { return m_plan->Workers(); }
    std::string_view ColumnName(uint32_t column) const override;
    // Unchecked, as the writers ask only for rows below Rows().
    std::string_view Label(uint32_t row) const override {
        return m_labels ? std::string_view(m_labels->At(static_cast<uint32_t>(m_plan->slotRows[row]), 0))
                        : std::string_view();
    }
    const int32_t* Codes(uint32_t row) const override { return m_plan->codes.Row(row); }
    const CodeTexts& Texts() const override { return m_texts; }

  private:
    const Plan* m_plan;
    const TextMatrix* m_labels = nullptr;  // the timeline's cells, when they have a column of labels
    CodeTexts m_texts;
};

// The result table, as the window shows it and the CSV holds it.
Table ResultTable(const Plan& plan);
