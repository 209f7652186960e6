#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/table.h"
#include "core/table_load.h"
#include "engine/texts.h"

// One working day as the output command reads it: the three tables and the ticks of the workers and
// the time slots that count. A tick list holds one entry per data row of its table (non-zero = ticked);
// a missing entry counts as unticked.
struct Day {
    Table aptitude;
    std::vector<char> aptitudeTicks;
    Table timeline;
    std::vector<char> timelineTicks;
    Table breaks;
    // The pins table (fixed.csv, engine/pins.h), in the break table's layout; read only when given.
    Table pins;
    bool pinsGiven = false;
};

// One of the day's input tables, as both programs name, open and report it.
struct DayInput {
    const char* fileName;  // in the day's folder
    const char* option;    // kolvane-plan's option that names another file for it
    const char* title;     // the caption of its editor window
    const char* usage;     // what it is, in kolvane-plan's usage: Japanese, then English
    const char* usageEnglish;
    const char* contents;  // what its rows and columns hold, in the main window's instructions
    Table Day::*table;
    std::vector<char> Day::*ticks;  // null when its rows carry no tick: they open unticked and all count
};

// Every input table of a day, in the order they open, load and are reported, and are named in the
// usage and the instructions. A new input is one entry here, its member in Day and its words in
// engine/texts.h; what it means is the planner's.
inline constexpr DayInput kDayInputs[] = {
    {"tekisei.csv", "--tekisei", engine_texts::kAptitudeTitle, engine_texts::kAptitudeUsage,
     engine_texts::kAptitudeUsageEnglish, engine_texts::kAptitudeContents, &Day::aptitude, &Day::aptitudeTicks},
    {"timeline.csv", "--timeline", engine_texts::kTimelineTitle, engine_texts::kTimelineUsage,
     engine_texts::kTimelineUsageEnglish, engine_texts::kTimelineContents, &Day::timeline, &Day::timelineTicks},
    {"break.csv", "--break", engine_texts::kBreakTitle, engine_texts::kBreakUsage, engine_texts::kBreakUsageEnglish,
     engine_texts::kBreakContents, &Day::breaks, nullptr},
};
inline constexpr size_t kDayInputCount = std::size(kDayInputs);

// The pins table (engine/pins.h): optional, in the break table's layout, and no editor's; the window
// program writes it as pins change. Not among kDayInputs, whose every entry is needed and edited.
inline constexpr DayInput kPinsInput = {"fixed.csv",
                                        "--fixed",
                                        engine_texts::kPinsTitle,
                                        engine_texts::kPinsUsage,
                                        engine_texts::kPinsUsageEnglish,
                                        engine_texts::kPinsContents,
                                        &Day::pins,
                                        nullptr};

// The position in kDayInputs of the input that fills `table`.
constexpr size_t InputIndex(Table Day::*table) {
    size_t i = 0;
    while (i < kDayInputCount && kDayInputs[i].table != table)
        ++i;
    return i;
}

constexpr const DayInput& InputOf(Table Day::*table) {
    return kDayInputs[InputIndex(table)];
}

// "<file name>の読み込みに失敗しました。", which both programs give when the table cannot be used.
std::string LoadFailedMessage(const DayInput& input);

// How each of the day's files loaded, indexed as kDayInputs; missing until tried.
struct DayLoad {
    std::array<LoadStatus, kDayInputCount> statuses;

    DayLoad() { statuses.fill(LoadStatus::kMissing); }
    bool Loaded() const;
};

// Loads every input file of `folder` into an empty day and ticks every row of the tables that carry
// ticks: the whole day at once, as tools, tests and benchmarks read it (the programs load one table at a
// time, so as to report each). Throws std::bad_alloc as LoadTable does.
DayLoad LoadDay(const std::string& folder, Day& day);

// One tick per data row of `table`, all set.
std::vector<char> EveryRowTicked(const Table& table);
