#pragma once

#include <string>
#include <vector>

#include "core/table.h"
#include "core/table_load.h"

// The file names of a day's three tables in its folder.
inline constexpr char kAptitudeFile[] = "tekisei.csv";
inline constexpr char kTimelineFile[] = "timeline.csv";
inline constexpr char kBreakFile[] = "break.csv";

// One working day as the output command reads it: the three tables and the ticks of the workers and
// the time slots that count. A tick list holds one entry per data row of its table (non-zero = ticked);
// a missing entry counts as unticked.
struct Day {
    Table aptitude;
    std::vector<char> aptitudeTicks;
    Table timeline;
    std::vector<char> timelineTicks;
    Table breaks;
};

// How each of the three files loaded.
struct DayLoad {
    LoadStatus aptitude = LoadStatus::kMissing;
    LoadStatus timeline = LoadStatus::kMissing;
    LoadStatus breaks = LoadStatus::kMissing;

    bool Loaded() const {
        return aptitude == LoadStatus::kLoaded && timeline == LoadStatus::kLoaded && breaks == LoadStatus::kLoaded;
    }
};

// Loads the three files of `folder` into an empty day and ticks every row of the tables that loaded,
// as both programs start. Throws std::bad_alloc as LoadTable does.
DayLoad LoadDay(const std::string& folder, Day& day);

// One tick per data row of `table`, all set.
std::vector<char> EveryRowTicked(const Table& table);
