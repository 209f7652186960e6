#pragma once

#include <cstdint>

#include "core/matrix.h"

// A generated working day shaped like a shop's, as the engine's matrices.
struct ShopDay {
    IntMatrix aptitude;      // workers x tasks
    IntMatrix required;      // slots x tasks
    IntMatrix availability;  // slots x workers: 0 free, CELL_BREAK off shift or at lunch
};

struct ShopShape {
    uint32_t workers = 60;
    uint32_t tasks = 12;
    uint32_t slots = 96;  // ten minutes each, from opening to closing
    bool ties = false;    // every able level the same
    uint32_t skills = 3;  // the fewest tasks a worker is able for; up to two more
};

// Two in three workers work a long shift with a lunch break in its middle, the others a short one.
// Each is able for `skills` to `skills` + 2 tasks (fewer where the same task comes up twice). The head counts follow
// the free workers and a shop's day: a morning ramp, a lunch rush and an evening peak, shared out over tasks of
// different sizes.
ShopDay MakeShopDay(const ShopShape& shape, uint64_t seed);
