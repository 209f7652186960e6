#pragma once

#include <vector>

#include "engine/plan.h"
#include "test_support/text_tables.h"

// A day of three tables with the given ticks.
Day DayOf(const Table& aptitude,
          const std::vector<char>& aptitudeTicks,
          const Table& timeline,
          const std::vector<char>& timelineTicks,
          const Table& breaks);

// The output command's run of one day, kept with the day that its plan names: its plan and its result
// table (none when a check stopped it). It stays where it was made, so the plan's day stays valid.
struct TablesRun {
    explicit TablesRun(Day day, PlanMode mode = PlanMode::kSlotBySlot);
    TablesRun(const TablesRun&) = delete;
    TablesRun& operator=(const TablesRun&) = delete;

    Day day;
    Plan plan;
    Table result;
};

// Runs the output command on three tables with the given ticks and returns what it gives.
TablesRun RunTables(const Table& aptitude,
                    const std::vector<char>& aptitudeTicks,
                    const Table& timeline,
                    const std::vector<char>& timelineTicks,
                    const Table& breaks);
