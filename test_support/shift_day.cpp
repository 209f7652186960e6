/*
 * Generates a day's three tables from a shape and a seed. Each worker gets levels, then a day off
 * or a shift with breaks, recorded per slot in marks and atWork. Head counts come afterwards
 * because they depend on how many are at work. All draws share one generator, so adding or moving
 * a draw changes the days that existing seeds give.
 */
#include "test_support/shift_day.h"

#include <algorithm>
#include <string>
#include <vector>

#include "test_support/case_random.h"
#include "test_support/text_tables.h"

namespace {

// The words planners write: several for being away, so that nothing can lean on one of them.
const char* const kOutsideWords[] = {"勤務外", "休み", "x", "-"};
// Both word lists are indexed with Below(4), so each must hold four words.
const char* const kBreakWords[] = {"休", "休憩", "x", "昼"};

// Hours are neither padded nor wrapped at 24: 545 gives 9:05 and 1470 gives 24:30.
std::string Label(uint32_t minutes) {
    const uint32_t minute = minutes % 60;
    return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

}  // namespace

ShiftDayTables MakeShiftDay(const ShiftDayShape& shape, uint64_t seed) {
    CaseRandom random(seed);
    const auto slots = static_cast<int32_t>(shape.slots);
    const auto tasks = static_cast<int32_t>(shape.tasks);
    const auto workers = static_cast<int32_t>(shape.workers);
    // Slots per hour: a step of 30 gives 2, and a step over 60 still gives 1. The inner max avoids
    // dividing by zero.
    const int32_t perHour = std::max<int32_t>(1, static_cast<int32_t>(60 / std::max<uint32_t>(shape.stepMinutes, 1)));

    Names taskNames{"name"};
    for (int32_t t = 0; t < tasks; ++t)
        taskNames.push_back("作業" + std::to_string(t + 1));
    Names workerNames{"time"};
    Grid levels;
    // Per worker and slot: at work, or the word written in the break table.
    std::vector<std::vector<std::string>> marks(static_cast<size_t>(slots),
                                                std::vector<std::string>(static_cast<size_t>(workers)));
    std::vector<std::vector<bool>> atWork(static_cast<size_t>(slots), std::vector<bool>(static_cast<size_t>(workers)));
    for (int32_t w = 0; w < workers; ++w) {
        const std::string name = "社員" + std::to_string(w + 1);
        workerNames.push_back(name);
        levels.push_back({name});
        // Most levels 0 or 1, a few tasks the worker is able for.
        std::vector<int32_t> row(static_cast<size_t>(tasks));
        for (int32_t& level : row)
            level = random.Chance(70) ? 0 : 1;
        // A task drawn twice keeps the later level. Below takes a modulo, so it must not be called
        // with 0 tasks.
        for (int32_t k = 1 + random.Below(3); k > 0 && tasks > 0; --k)
            row[static_cast<size_t>(random.Below(tasks))] = 2 + random.Below(3);
        for (const int32_t level : row)
            levels.back().push_back(std::to_string(level));

        const std::string outside = kOutsideWords[random.Below(4)];
        const std::string onBreak = kBreakWords[random.Below(4)];
        // The worker's atWork entries stay false, so they add nothing to the head counts.
        if (random.Chance(static_cast<int32_t>(shape.offPercent))) {
            for (int32_t j = 0; j < slots; ++j)
                marks[static_cast<size_t>(j)][static_cast<size_t>(w)] = outside;
            continue;
        }
        // With 30-minute slots this is 8 to 18 slots, capped at the day's length so that the range
        // drawn for start is at least 1.
        const int32_t length = std::min(slots, perHour * 4 + random.Below(perHour * 5 + 1));
        const int32_t start = random.Below(slots - length + 1);
        std::vector<bool> here(static_cast<size_t>(slots), false);
        for (int32_t j = start; j < start + length; ++j)
            here[static_cast<size_t>(j)] = true;
        // A break near the middle of a shift of 6 hours or more, another short one in a long shift; each
        // leaves at least one slot at work on both sides.
        const auto takeBreak = [&](int32_t around, int32_t span) {
            // A shorter shift would cross the bounds of the clamp. With start 4, length 8 and span
            // 2, from lies in 5 to 9, so slots 4 and 11 stay at work.
            if (length < span + 2)
                return;
            const int32_t from = std::clamp(around, start + 1, start + length - 1 - span);
            for (int32_t j = from; j < from + span && j < start + length - 1; ++j)
                here[static_cast<size_t>(j)] = false;
        };
        if (length >= perHour * 6)
            takeBreak(start + length / 2 - 1 + random.Below(3), std::max(1, perHour / 2 + random.Below(perHour)));
        if (length >= perHour * 8 && random.Chance(50))
            takeBreak(start + length / 4 + random.Below(2), 1);
        // This one may land on an earlier break and then changes nothing.
        if (length >= 3 && random.Chance(15))
            takeBreak(start + 1 + random.Below(length - 2), 1);
        for (int32_t j = 0; j < slots; ++j) {
            const bool inside = j >= start && j < start + length;
            atWork[static_cast<size_t>(j)][static_cast<size_t>(w)] = here[static_cast<size_t>(j)];
            if (!here[static_cast<size_t>(j)])
                marks[static_cast<size_t>(j)][static_cast<size_t>(w)] = inside ? onBreak : outside;
        }
    }

    Grid timelineRows, breakRows;
    for (int32_t j = 0; j < slots; ++j) {
        const std::string label = Label(shape.firstMinute + shape.stepMinutes * static_cast<uint32_t>(j));
        int32_t present = 0;
        for (int32_t w = 0; w < workers; ++w)
            present += atWork[static_cast<size_t>(j)][static_cast<size_t>(w)] ? 1 : 0;
        // Positions for about two in three of those at work, one in five slots asked for a few more.
        int32_t positions = present * 2 / 3;
        // One to three positions more than there are people: 20 at work give 21 to 23 instead of
        // 13.
        if (random.Chance(static_cast<int32_t>(shape.shortPercent)))
            positions = present + 1 + random.Below(3);
        std::vector<int32_t> counts(static_cast<size_t>(tasks), 0);
        // The lower of two draws favours the first tasks: of 10, the first has a chance of 19 in
        // 100 and the last 1 in 100.
        for (int32_t p = 0; p < positions && tasks > 0; ++p)
            ++counts[static_cast<size_t>(std::min(random.Below(tasks), random.Below(tasks)))];
        timelineRows.push_back({label});
        for (const int32_t count : counts)
            timelineRows.back().push_back(std::to_string(count));
        breakRows.push_back({label});
        breakRows.back().insert(breakRows.back().end(), marks[static_cast<size_t>(j)].begin(),
                                marks[static_cast<size_t>(j)].end());
    }
    // Copying the headings keeps the task columns of both tables in the same order.
    Names timelineNames = taskNames;
    timelineNames[0] = "time";
    return {MakeTable(taskNames, levels), MakeTable(timelineNames, timelineRows), MakeTable(workerNames, breakRows)};
}
