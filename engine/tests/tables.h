#pragma once

#include <vector>

#include "engine/output.h"
#include "test_support/text_tables.h"

// A day of three tables with the given ticks.
Day DayOf(const Table& aptitude,
          const std::vector<char>& aptitudeTicks,
          const Table& timeline,
          const std::vector<char>& timelineTicks,
          const Table& breaks);

// Runs the output command on three tables with the given ticks and returns what it gives.
OutputOutcome RunTables(const Table& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const Table& timeline,
                        const std::vector<char>& timelineTicks,
                        const Table& breaks);
