#pragma once

#include <vector>

#include "engine/output.h"
#include "test_support/text_tables.h"

// Runs the output command on three tables with the given ticks and returns what it gives.
OutputOutcome RunTables(const Table& aptitude,
                        const std::vector<char>& aptitudeTicks,
                        const Table& timeline,
                        const std::vector<char>& timelineTicks,
                        const Table& breaks);
