/*
 * Works out what a changed pin would do to one time slot of a finished plan. Find chooses the
 * cases for a cell, and Try solves each on a one-row copy of the slot, so the plan itself stays
 * untouched. Try reuses the finder's matrices and outcome, so one finder must not run two calls at
 * once. ChangeText then words an outcome against the slot's present state as Find recorded it.
 */
#include "engine/pin_options.h"

#include <algorithm>
#include <span>

#include "engine/cell_codes.h"
#include "engine/levels.h"
#include "engine/texts.h"

// Each figure is the slot solved again, one slot of the day: the search's own rule on what the pins
// leave, so every total is exact and every tie falls as a re-plan would make it fall.

namespace {

// Needs plan.pins ordered by row; the span points into that vector, so it holds only while the
// pins are unchanged.
std::span<const HeldPin> PinsOfRow(const Plan& plan, uint32_t row) {
    const auto less = [](const HeldPin& pin, uint32_t r) { return pin.row < r; };
    const auto first = std::lower_bound(plan.pins.begin(), plan.pins.end(), row, less);
    auto last = first;
    while (last != plan.pins.end() && last->row == row)
        ++last;
    return {first, last};
}

}  // namespace

// Codes that are negative or past the last task add nothing to the total.
int64_t RowLevelTotal(const Plan& plan, uint32_t row) {
    int64_t total = 0;
    for (uint32_t w = 0; w < plan.Workers(); ++w) {
        const int32_t code = plan.codes.At(row, w);
        if (code >= 0 && static_cast<uint32_t>(code) < plan.levels.Columns())
            total += plan.levels.At(w, static_cast<uint32_t>(code));
    }
    return total;
}

// `worker` gets `code` (kNoPin for no pin); `dropped`, a worker whose pin is taken away, or -1.
PinOutcome PinOptionFinder::Try(const Plan& plan, uint32_t row, uint32_t worker, int32_t code, int32_t dropped) {
    const uint32_t workers = plan.availability.Columns();
    const uint32_t tasks = plan.required.Columns();
    m_availability.ResizeForOverwrite(1, workers);
    m_required.ResizeForOverwrite(1, tasks);
    int32_t* const marks = m_availability.Row(0);
    int32_t* const counts = m_required.Row(0);
    std::copy_n(plan.availability.Row(row), workers, marks);
    std::copy_n(plan.required.Row(row), tasks, counts);
    // Pinned workers are withheld from the solver and their head counts already deducted, so their
    // levels are added up here.
    int64_t pinned = 0;
    const auto pin = [&](uint32_t w, int32_t task) {
        marks[w] = kPinnedMark;
        if (task >= 0 && static_cast<uint32_t>(task) < tasks) {
            // Pins beyond the head count stop at 0, yet their levels still count: three pins on a
            // count of 2 leave 0 and add three levels.
            counts[task] = std::max(counts[task] - 1, 0);
            pinned += plan.levels.At(w, static_cast<uint32_t>(task));
        }
    };
    for (const HeldPin& held : PinsOfRow(plan, row)) {
        // The worker's own held pin is skipped so that `code` replaces it instead of taking up a
        // second position.
        if (held.worker != worker && static_cast<int32_t>(held.worker) != dropped)
            pin(held.worker, held.code);
    }
    if (code != kNoPin)
        pin(worker, code);
    m_solver.Solve({plan.levels, m_required, m_availability}, 0, m_outcome);
    PinOutcome outcome;
    outcome.code = code;
    outcome.isShort = m_outcome.verdict == SlotVerdict::kShortOfStaff;
    // A verdict that is neither short nor chosen leaves the pinned levels as the whole total.
    outcome.total = outcome.isShort ? 0 : pinned;
    if (m_outcome.verdict == SlotVerdict::kChosen) {
        for (size_t k = 0; k < m_outcome.slots.size(); ++k)
            outcome.total += plan.levels.At(static_cast<uint32_t>(m_outcome.assignment[k]),
                                            static_cast<uint32_t>(m_outcome.slots[k]));
    }
    return outcome;
}

CellPinOptions PinOptionFinder::Find(const Plan& plan, uint32_t row, uint32_t worker) {
    CellPinOptions options;
    if (plan.message || row >= plan.Slots() || worker >= plan.Workers() || plan.availability.At(row, worker) != 0)
        return options;
    options.isShort = std::binary_search(plan.shortRows.begin(), plan.shortRows.end(), row);
    options.total = options.isShort ? 0 : RowLevelTotal(plan, row);
    const int32_t own = plan.PinAt(row, worker);
    for (uint32_t t = 0; t < plan.levels.Columns(); ++t) {
        const auto task = static_cast<int32_t>(t);
        // The task of the worker's present pin is tried even if the level is too low or the slot
        // needs nobody there.
        if ((plan.levels.At(worker, t) >= kAbleLevel && plan.required.At(row, t) > 0) || own == task)
            options.tasks.push_back(Try(plan, row, worker, task, -1));
    }
    const int32_t code = plan.codes.At(row, worker);
    // Without a task in the cell there is nothing to hand over, so the candidates stay empty.
    if (code < 0)
        return options;
    options.cellTask = code;
    for (uint32_t v = 0; v < plan.Workers(); ++v) {
        if (plan.availability.At(row, v) != 0)
            continue;
        // This worker's pin is dropped, or it would keep its position beside the candidate's; when
        // v is the worker, Try already skips it.
        PinOutcome candidate = Try(plan, row, v, code, v == worker ? -1 : static_cast<int32_t>(worker));
        // Try left the task here, the same for every candidate; the field now carries the worker
        // position instead.
        candidate.code = static_cast<int32_t>(v);
        options.candidates.push_back(candidate);
    }
    // Stable, so ties stay in worker order: totals 7, short, 9, 7 for workers 0 to 3 give 2, 0, 3,
    // 1.
    std::stable_sort(options.candidates.begin(), options.candidates.end(),
                     [](const PinOutcome& a, const PinOutcome& b) {
                         if (a.isShort != b.isShort)
                             return !a.isShort;
                         return a.total > b.total;
                     });
    return options;
}

std::string ChangeText(const CellPinOptions& options, const PinOutcome& outcome) {
    using namespace engine_texts;
    std::string text = kChangeOpen;
    if (outcome.isShort) {
        text += options.isShort ? kStaysShort : kBecomesShort;
    } else if (options.isShort) {
        // A short slot's total is recorded as 0, so a difference would mislead; the new total is
        // written instead.
        text += kNoLongerShort + std::to_string(outcome.total);
    } else if (outcome.total == options.total) {
        text += kNoChange;
    } else {
        const int64_t change = outcome.total - options.total;
        text += kTotal;
        text += change > 0 ? kPlus : kMinus;
        // The sign is already written, so only the size follows: from 12 to 9 gives kMinus and 3.
        text += std::to_string(change > 0 ? change : -change);
    }
    return text + kChangeClose;
}

IntMatrix PinMarks(const Plan& plan) {
    IntMatrix marks;
    // One column wider than the workers, matching the result table with its label column: a pin on
    // worker 2 marks column 3.
    marks.Resize(plan.Slots(), plan.Workers() + 1);
    for (const HeldPin& pin : plan.pins)
        marks.SetAt(pin.row, pin.worker + 1, 1);
    return marks;
}
