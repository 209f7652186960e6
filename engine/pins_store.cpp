/*
 * Carries the pins table between its file, the window's edits and a day about to be planned. A
 * store is read, given to a day, and after the run marked unusable if the shape did not fit; a
 * non-empty `problem` then blocks giving, editing and saving alike until a store is read anew.
 */
#include "engine/pins_store.h"

#include <utility>

#include "core/table_load.h"
#include "core/table_save.h"

PinsStore ReadPinsStore(const std::string& path) {
    PinsStore store;
    LoadDetails details;
    switch (LoadTable(path.c_str(), store.table, &details)) {
        case LoadStatus::kLoaded:
            store.exists = true;
            store.form = details.form;
            break;
        case LoadStatus::kMissing:
            break;
        case LoadStatus::kUnconvertible:
            store.problem = DescribeUnconvertibleField(path.c_str(), details);
            break;
        case LoadStatus::kUnreadable:
            store.problem = LoadFailedMessage(kPinsInput);
            break;
    }
    return store;
}

void GivePins(const PinsStore& store, Day& day) {
    day.pinsGiven = store.exists && store.Usable();
    // An unusable or absent table replaces the day's pins with an empty one, so none linger from
    // an earlier run.
    day.pins = day.pinsGiven ? Table(store.table) : Table();
}

// The message is built from the day's tables, so the plan's day must still be alive here.
void NotePinsShape(const Plan& plan, PinsStore& store) {
    if (plan.pinsState == PinsState::kShapeMismatch && plan.day)
        store.problem = DescribePinsShape(*plan.day);
}

bool SetPinText(PinsStore& store, const Table& breaks, uint32_t slotRow, uint32_t workerRow, std::string_view text) {
    const uint32_t column = workerRow + 1;
    if (!store.Usable() || slotRow >= breaks.cells.Rows() || column >= breaks.cells.Columns())
        return false;
    // Taking the break table's size lets the new table pass the shape check of the next run.
    if (!store.exists) {
        store.table.header = breaks.header;
        store.table.cells.Resize(breaks.cells.Rows(), breaks.cells.Columns());
        for (uint32_t r = 0; r < breaks.cells.Rows(); ++r)
            store.table.cells.SetAt(r, 0, std::string_view(breaks.cells.At(r, 0)));
        store.exists = true;
    }
    // A table read from the file may be smaller than the break table, so the cell is checked
    // against it too.
    if (slotRow >= store.table.cells.Rows() || column >= store.table.cells.Columns())
        return false;
    return store.table.cells.SetAt(slotRow, column, text);
}

// A store without a table has no cells to empty: the result is true and no table is made.
bool ClearPinTexts(PinsStore& store) {
    if (!store.Usable())
        return false;
    TextMatrix& cells = store.table.cells;
    for (uint32_t r = 0; r < cells.Rows(); ++r) {
        for (uint32_t c = 1; c < cells.Columns(); ++c) {
            if (!cells.IsEmpty(r, c))
                cells.SetAt(r, c, std::string_view());
        }
    }
    return true;
}

bool SavePinsStore(const std::string& path, const PinsStore& store) {
    return store.Usable() && store.exists && SaveTable(path.c_str(), store.table, store.form);
}
