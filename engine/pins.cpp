/*
 * Turns pin texts into cell codes and back, words the messages about pins that were not applied,
 * looks pins up, and prepares the matrices that the search solves from. The codes made by PinCode
 * end up in HeldPin entries, which FindPin and LeaveToSearch take ordered by row, then worker;
 * both depend on that order and neither checks it. The search's input is a copy, so the plan's own
 * availability and head counts stay as they were read.
 */
#include "engine/pins.h"

#include <algorithm>

#include "core/texts.h"
#include "engine/cell_codes.h"
#include "engine/day.h"
#include "engine/texts.h"

const char* PinFaultText(PinFault fault) {
    switch (fault) {
        case PinFault::kNoSuchTask:
            return engine_texts::kPinNoSuchTask;
        case PinFault::kWorkerUnticked:
            return engine_texts::kPinWorkerUnticked;
        case PinFault::kSlotUnticked:
            return engine_texts::kPinSlotUnticked;
        case PinFault::kOnBreak:
            return engine_texts::kPinOnBreak;
    }
    return "";
}

namespace {

std::string_view CellOf(const Table& table, uint32_t row, uint32_t column) {
    return TableView(table).Cell(row, column);
}

std::string Shape(const char* file, const Table& table) {
    using namespace engine_texts;
    return std::string(file) + " " + std::to_string(table.cells.Rows()) + kPinsRows +
           std::to_string(table.cells.Columns()) + kPinsColumns;
}

}  // namespace

std::string DescribeUnheldPin(const Day& day, const UnheldPin& pin) {
    using namespace engine_texts;
    std::string text(CellOf(day.timeline, pin.slotRow, 0));
    text += kPinOpen + std::to_string(pin.slotRow + 1) + core_texts::kRowOrdinal + kPinClose + core_texts::kOf;
    text += CellOf(day.aptitude, pin.workerRow, 0);
    // The column is the table's, counted from 1 with the label column first, so worker row 0 is
    // told as column 2.
    text += kPinOpen + std::to_string(pin.workerRow + 2) + core_texts::kColumnOrdinal + kPinClose + kPinTextOpen;
    text += CellOf(day.pins, pin.slotRow, pin.workerRow + 1);
    text += kPinCannotHold;
    text += PinFaultText(pin.fault);
    return text;
}

std::string DescribePinsShape(const Day& day) {
    using namespace engine_texts;
    const char* const pins = kPinsInput.fileName;
    const char* const breaks = InputOf(&Day::breaks).fileName;
    return std::string(pins) + kPinsShapeIs + breaks + kPinsShapeDiffers + Shape(pins, day.pins) + kPinsShapeSeparator +
           Shape(breaks, day.breaks) + kPinsShapeEnd;
}

// The marker is compared first, so it wins over a task of the same name. The loop starts at 1
// because header entry 0 heads the name column: with the header "", "A", "B", the text "B" matches
// at i = 2 and gives code 1.
int32_t PinCode(const std::vector<std::string>& aptitudeHeader, std::string_view text) {
    if (text == engine_texts::kKeptFree)
        return CELL_FREE;
    for (size_t i = 1; i < aptitudeHeader.size(); ++i) {
        if (aptitudeHeader[i] == text)
            return static_cast<int32_t>(i - 1);
    }
    return kNoTask;
}

std::string PinText(const std::vector<std::string>& aptitudeHeader, int32_t code) {
    if (code == CELL_FREE)
        return engine_texts::kKeptFree;
    // Widened before adding, so the largest int32_t does not overflow; a negative code is turned
    // away below before the index is used.
    const auto index = static_cast<size_t>(int64_t{code} + 1);
    return code >= 0 && index < aptitudeHeader.size() ? aptitudeHeader[index] : std::string();
}

namespace {

bool Before(const HeldPin& pin, uint32_t row, uint32_t worker) {
    return pin.row < row || (pin.row == row && pin.worker < worker);
}

}  // namespace

int32_t FindPin(std::span<const HeldPin> pins, uint32_t row, uint32_t worker) {
    // The search lands on the first pin not before the cell, which may be another cell's, hence
    // the full comparison after it. With pins at (0,2), (1,0) and (1,3), asking for (1,1) lands on
    // (1,3) and gives kNoPin.
    const auto at = std::lower_bound(pins.begin(), pins.end(), row,
                                     [worker](const HeldPin& pin, uint32_t r) { return Before(pin, r, worker); });
    return at != pins.end() && at->row == row && at->worker == worker ? at->code : kNoPin;
}

// `row` picks the row in all four matrices; the pins' own row is not looked at, so the caller must
// pass this slot's pins alone.
void LeaveSlotToSearch(std::span<const HeldPin> slotPins,
                       uint32_t row,
                       const IntMatrix& availability,
                       const IntMatrix& required,
                       IntMatrix& leftAvailability,
                       IntMatrix& leftRequired) {
    std::copy_n(availability.Row(row), availability.Columns(), leftAvailability.Row(row));
    int32_t* const counts = leftRequired.Row(row);
    std::copy_n(required.Row(row), required.Columns(), counts);
    int32_t* const marks = leftAvailability.Row(row);
    for (const HeldPin& pin : slotPins) {
        marks[pin.worker] = kPinnedMark;
        // A kept-free pin takes its worker away but fills no task's need, so it lowers no count.
        if (pin.code >= 0 && static_cast<uint32_t>(pin.code) < required.Columns()) {
            int32_t& count = counts[pin.code];
            // More pins than the task needs stop at zero: a need of 2 with three pins goes 2, 1,
            // 0, 0.
            count = std::max(count - 1, 0);
        }
    }
}

void LeaveToSearch(std::span<const HeldPin> pins,
                   const IntMatrix& availability,
                   const IntMatrix& required,
                   IntMatrix& leftAvailability,
                   IntMatrix& leftRequired) {
    leftAvailability.ResizeForOverwrite(availability.Rows(), availability.Columns());
    leftRequired.ResizeForOverwrite(required.Rows(), required.Columns());
    size_t first = 0;
    for (uint32_t j = 0; j < required.Rows(); ++j) {
        // Takes the run of pins for row j: with pins in rows 0, 0, 2 the runs are two pins, none,
        // one. A slot without pins is still copied, as the resized matrices hold nothing usable
        // yet. A pin out of order would stop the walk, and those after it would be left out.
        size_t end = first;
        while (end < pins.size() && pins[end].row == j)
            ++end;
        LeaveSlotToSearch(pins.subspan(first, end - first), j, availability, required, leftAvailability, leftRequired);
        first = end;
    }
}
