#include "engine/pins.h"

#include <algorithm>

#include "engine/cell_codes.h"
#include "engine/texts.h"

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
    const auto index = static_cast<size_t>(int64_t{code} + 1);
    return code >= 0 && index < aptitudeHeader.size() ? aptitudeHeader[index] : std::string();
}

namespace {

bool Before(const HeldPin& pin, uint32_t row, uint32_t worker) {
    return pin.row < row || (pin.row == row && pin.worker < worker);
}

}  // namespace

int32_t FindPin(std::span<const HeldPin> pins, uint32_t row, uint32_t worker) {
    const auto at = std::lower_bound(pins.begin(), pins.end(), row,
                                     [worker](const HeldPin& pin, uint32_t r) { return Before(pin, r, worker); });
    return at != pins.end() && at->row == row && at->worker == worker ? at->code : kNoPin;
}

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
        if (pin.code >= 0 && static_cast<uint32_t>(pin.code) < required.Columns()) {
            int32_t& count = counts[pin.code];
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
        size_t end = first;
        while (end < pins.size() && pins[end].row == j)
            ++end;
        LeaveSlotToSearch(pins.subspan(first, end - first), j, availability, required, leftAvailability, leftRequired);
        first = end;
    }
}
