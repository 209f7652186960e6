/*
 * Finds each worker's hours in one pass over the marks. A column that is CELL_BREAK in every row
 * keeps the default, off.
 */
#include "engine/shift.h"

#include "engine/cell_codes.h"

// Row by row, as the matrix is stored.
std::vector<WorkerShift> WorkerShifts(const IntMatrix& marks) {
    std::vector<WorkerShift> shifts(marks.Columns());
    for (uint32_t j = 0; j < marks.Rows(); ++j) {
        const int32_t* const row = marks.Row(j);
        for (uint32_t w = 0; w < marks.Columns(); ++w) {
            if (row[w] == CELL_BREAK)
                continue;
            WorkerShift& shift = shifts[w];
            // Available in rows 2 and 5 only, a worker gets first 2 and last 5.
            if (shift.off) {
                shift.off = false;
                shift.first = j;
            }
            shift.last = j;
        }
    }
    return shifts;
}
