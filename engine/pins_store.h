#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/table.h"
#include "engine/day.h"
#include "engine/plan.h"

// The pins table as the window program keeps it between its own changes: read from fixed.csv at each
// output run, changed one cell at a time and written back whole with the safe save. A file that could
// not be read is never written: its pins are off until it reads again.
struct PinsStore {
    Table table;  // as the file holds it; empty while the folder has none
    TextForm form = TextForm::kCp932;
    bool exists = false;  // a table was read or made
    std::string problem;  // code page 932: why the file cannot be used; empty when it can

    bool Usable() const { return problem.empty(); }
};

// Reads the pins table at `path`. A missing file is no pins, and usable: the first pin makes it.
PinsStore ReadPinsStore(const std::string& path);

// Gives `day` the store's pins when it has a usable table.
void GivePins(const PinsStore& store, Day& day);

// After a run of a day that the store gave its pins: a table of another shape than the break table's
// was not read, and from now on the store is not usable.
void NotePinsShape(const Plan& plan, PinsStore& store);

// Sets the pin text of one cell (the time slot's data row, the worker's aptitude data row); empty text
// removes it. A store without a table first takes the break table's layout: its column names, its
// labels and empty cells. False, with nothing changed, when the store is not usable or the cell is
// outside the break table's shape.
bool SetPinText(PinsStore& store, const Table& breaks, uint32_t slotRow, uint32_t workerRow, std::string_view text);

// Empties every pin cell, the labels kept; false when the store is not usable.
bool ClearPinTexts(PinsStore& store);

// Writes the table to `path` in the form it was read in, through the safe save; false when the store is
// not usable or the save fails.
bool SavePinsStore(const std::string& path, const PinsStore& store);
