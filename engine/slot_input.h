#pragma once

#include "core/matrix.h"

// The matrices that every time slot of a day is solved from. Worker positions index the rows of
// `levels` and the columns of `availability`; result rows index `required` and `availability`.
struct SlotInput {
    const IntMatrix& levels;        // worker positions x tasks
    const IntMatrix& required;      // result rows x tasks: head counts
    const IntMatrix& availability;  // result rows x worker positions: 0 free, CELL_BREAK
};
