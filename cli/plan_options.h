#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/day.h"

// A worker or time slot to leave out: a row number as the user counts rows (1 is the first row under
// the column names), or a name as it stands in column 0 of the table.
struct RowChoice {
    uint32_t row = 0;  // 0 when chosen by name
    std::string name;  // UTF-8, as typed
};

// Every text is UTF-8 as typed; empty paths mean "not given".
struct PlanOptions {
    bool help = false;
    bool version = false;
    bool continuity = false;           // plan the day so that workers stay on their tasks
    std::string folder = ".";          // the first folder given
    std::vector<std::string> folders;  // every folder on the command line, in order
    std::string sitesPath;             // a file of folders, one a line; "-" for standard input
    uint32_t jobs = 0;                 // sites planned at once; 0 for the number of cores
    bool jsonLines = false;            // one JSON object per site instead of a text line
    // The input tables' files, indexed as kDayInputs; "-" reads one of them from standard input.
    std::array<std::string, kDayInputCount> inputPaths;
    // The pins table: the file --fixed names ("-" for standard input), else the folder's fixed.csv when
    // there is one; none with --no-fixed.
    std::string pinsPath;
    bool noPins = false;
    std::vector<RowChoice> skippedWorkers;
    std::vector<RowChoice> skippedSlots;
    std::string outputPath;     // the result CSV; standard output when empty or "-"
    std::string jsonPath;       // the JSON document; "-" for standard output
    std::string shortagesPath;  // the shortage breakdown CSV
    std::string chartPath;      // the day chart as an HTML page
    std::string staffingPath;   // the suggested staffing of the short slots, as CSV
    std::string sheetsPath;     // each worker's card of the day, as an HTML page
};

// False with a UTF-8 message in `error` when the arguments cannot be used.
bool ParsePlanOptions(const std::vector<std::string>& arguments, PlanOptions& options, std::string& error);

// The usage text in Japanese and English, UTF-8.
std::string PlanUsage();
