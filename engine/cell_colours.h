#pragma once

#include <cstdint>
#include <optional>

#include "core/matrix.h"

struct Plan;

// A colour as its three 8-bit channels, the same on screen, on paper and in a page.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Short slots: a warm warning colour that no task colour comes near.
inline constexpr Rgb kShortColour{0xFF, 0xA8, 0x98};
// Breaks: a neutral grey.
inline constexpr Rgb kBreakColour{0xD4, 0xD4, 0xD4};
// The chart's hours outside a worker's shift: a quiet grey between the idle white and the break grey,
// drawn without hatching, so that a shift's bounds show and its breaks stand out.
inline constexpr Rgb kOutsideHoursColour{0xEC, 0xEC, 0xEC};

// A pale background of its own for each task index, light enough for black text on it.
Rgb TaskColour(int32_t task);

// The background of a cell that holds a result cell code: a task's colour, the warning colour for
// CELL_SHORT, grey for CELL_BREAK, none (the list's own) for CELL_FREE.
std::optional<Rgb> CodeColour(int32_t code);

// The code that colours each cell of the result table: column 0, the time label, is CELL_SHORT in the
// rows of short slots and CELL_FREE elsewhere; column w + 1 is the result grid's cell (row, w).
IntMatrix ResultColourCodes(const Plan& plan);
