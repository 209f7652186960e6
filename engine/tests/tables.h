#pragma once

#include <vector>

#include "engine/output.h"
#include "test_support/text_tables.h"

// Runs the output command on three tables with the given ticks and returns what it gives.
OutputOutcome RunTables(const TestTable& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const TestTable& timeline,
                        const std::vector<char>& timelineTicks,
                        const TestTable& breaks);
