#pragma once

#include <cstdint>

#include "core/table.h"

// A generated day as a store's planners fill the three tables: workers on shifts of 4 to 9 hours, the
// slots outside a shift marked in the break table with one of a few words, breaks inside longer shifts,
// the odd worker off all day, and head counts near what the workers at work can staff, so that some
// slots go short.
struct ShiftDayShape {
    uint32_t workers = 40;
    uint32_t tasks = 10;
    uint32_t slots = 26;            // from the first slot on, one step apart
    uint32_t firstMinute = 9 * 60;  // the first slot's time of day
    uint32_t stepMinutes = 30;      // from one slot to the next
    uint32_t offPercent = 5;        // workers off all day
    uint32_t shortPercent = 20;     // slots asked for more than their workers can staff
};

// The three tables of one day: aptitude (a name and one level per task), timeline (an H:MM label and one
// head count per task) and breaks (a label and one cell per worker, empty where the worker is at work).
struct ShiftDayTables {
    Table aptitude;
    Table timeline;
    Table breaks;
};

ShiftDayTables MakeShiftDay(const ShiftDayShape& shape, uint64_t seed);
