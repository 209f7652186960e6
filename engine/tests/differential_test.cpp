// The engine against a plain exhaustive enumerator, on many small random tables made to tie often.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/plan.h"
#include "engine/tests/tables.h"
#include "test_support/case_random.h"

namespace {

using List = std::vector<int32_t>;
using Levels = std::vector<std::vector<int32_t>>;

// Appends every complete assignment reachable from the current state, filling the last slot first;
// a worker holding a slot is marked -1 in the available list meanwhile.
void Enumerate(const Levels& levels, List& available, List& slots, List& partial, std::vector<List>& found) {
    // Workers were pushed from the last slot to the first, so reading partial backwards makes
    // element k the worker of slots[k]. With no slots at all this records one empty assignment.
    if (slots.empty()) {
        found.emplace_back(partial.rbegin(), partial.rend());
        return;
    }
    const int32_t t = slots.back();
    const size_t n = available.size();
    // Trying workers in ascending position fixes the order of found: the last slot changes
    // slowest, lower positions first. Oracle settles ties by this order.
    for (size_t i = 0; i < n; ++i) {
        const int32_t w = available[i];
        if (w == -1)
            continue;
        // A level below 2 means the worker can't take the task.
        if (levels[w][t] < 2)
            continue;
        // Marking in place keeps the other positions unchanged. After the recursion, available,
        // slots and partial are all put back, so the next worker starts from the same state.
        available[i] = -1;
        slots.pop_back();
        partial.push_back(w);
        Enumerate(levels, available, slots, partial, found);
        partial.pop_back();
        available[i] = w;
        slots.push_back(t);
    }
}

struct Case {
    std::vector<std::string> taskNames;
    Levels levels;                             // per worker, per task
    std::vector<std::vector<int32_t>> counts;  // per time slot, per task
    std::vector<std::vector<bool>> onBreak;    // per time slot, per worker
    std::vector<char> workerTicks;
    std::vector<char> slotTicks;
};

// What the engine must give for a Case; failed holds positions among the ticked time slots, not
// row numbers of the timeline.
struct Expected {
    std::string message;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<uint32_t> failed;
};

// Works out the plan by brute force: keeps the ticked workers and times, lists every complete
// assignment for each time and takes the first with the greatest sum of levels.
Expected Oracle(const Case& c) {
    Expected e;
    List workers, times;
    for (size_t w = 0; w < c.workerTicks.size(); ++w) {
        if (c.workerTicks[w])
            workers.push_back(static_cast<int32_t>(w));
    }
    for (size_t r = 0; r < c.slotTicks.size(); ++r) {
        if (c.slotTicks[r])
            times.push_back(static_cast<int32_t>(r));
    }
    // Checked before the times, so with nothing ticked in either table the message about workers
    // wins. Both early returns leave header and rows empty.
    if (workers.empty()) {
        e.message = "技能表にチェックが付いていません。";
        return e;
    }
    if (times.empty()) {
        e.message = "タイムラインにチェックが付いていません。";
        return e;
    }
    Levels levels;
    e.header.push_back("");
    for (const int32_t w : workers) {
        // From here a worker is known by the position p among the ticked ones; workers[p] leads
        // back to the original index that onBreak and the names use.
        levels.push_back(c.levels[w]);
        e.header.push_back("w" + std::to_string(w));
    }
    for (size_t j = 0; j < times.size(); ++j) {
        const int32_t r = times[j];
        List available, slots, partial;
        for (size_t p = 0; p < workers.size(); ++p) {
            if (!c.onBreak[r][workers[p]])
                available.push_back(static_cast<int32_t>(p));
        }
        for (size_t t = 0; t < c.taskNames.size(); ++t) {
            // A count of 0 or -1 adds no slot. Counts of 2, -1 and 1 give the slots 0, 0, 2.
            for (int32_t k = 0; k < c.counts[r][t]; ++k)
                slots.push_back(static_cast<int32_t>(t));
        }
        std::vector<List> found;
        Enumerate(levels, available, slots, partial, found);
        int64_t best = 0;
        const List* chosen = nullptr;
        for (const List& a : found) {
            int64_t score = 0;
            for (size_t k = 0; k < a.size(); ++k)
                score += levels[a[k]][slots[k]];
            // Strictly greater, so the earliest of equal assignments stays. Every filled slot adds
            // at least 2, so any non-empty assignment beats the starting 0, while the empty one
            // leaves chosen null.
            if (score > best) {
                best = score;
                chosen = &a;
            }
        }
        std::vector<std::string> row(workers.size());
        if (chosen) {
            for (size_t k = 0; k < slots.size(); ++k)
                row[(*chosen)[k]] = c.taskNames[slots[k]];
        } else if (!slots.empty()) {
            // Slots exist but no complete assignment does: the whole row is marked short, with no
            // partial staffing.
            row.assign(workers.size(), "人数不足");
            e.failed.push_back(static_cast<uint32_t>(j));
        }
        // Comes after the shortage text so that a worker on break shows the break even in a short
        // row. A chosen worker is never overwritten, as those on break were not available.
        for (size_t p = 0; p < workers.size(); ++p) {
            if (c.onBreak[r][workers[p]])
                row[p] = "休憩";
        }
        // Added last, because until here the row is indexed by worker position without the label
        // column.
        row.insert(row.begin(), "t" + std::to_string(r));
        e.rows.push_back(row);
    }
    return e;
}

// Keeps the sizes small enough to enumerate: at most 7 workers, 4 tasks and 4 times. There may be
// no tasks, and the demand may exceed the workers.
Case RandomCase(CaseRandom& random) {
    Case c;
    const int32_t workers = 1 + random.Below(7);
    const int32_t tasks = random.Below(5);
    const int32_t times = 1 + random.Below(4);
    for (int32_t t = 0; t < tasks; ++t)
        c.taskNames.push_back(std::string(1, static_cast<char>('A' + t)));
    for (int32_t w = 0; w < workers; ++w) {
        c.levels.emplace_back();
        // Mostly 0 to 4, so that many sums tie and levels fall on both sides of 2; an occasional 9
        // stands out.
        for (int32_t t = 0; t < tasks; ++t)
            c.levels.back().push_back(random.Chance(3) ? 9 : random.Below(5));
        c.workerTicks.push_back(random.Chance(85));
    }
    for (int32_t r = 0; r < times; ++r) {
        c.counts.emplace_back();
        for (int32_t t = 0; t < tasks; ++t)
            c.counts.back().push_back(random.Below(5) - 1);
        c.onBreak.emplace_back();
        for (int32_t w = 0; w < workers; ++w)
            c.onBreak.back().push_back(random.Chance(20));
        c.slotTicks.push_back(random.Chance(85));
    }
    return c;
}

// The same case as the three input tables.
TablesRun RunCase(const Case& c, CaseRandom& random) {
    std::vector<std::string> aptitudeHeader{"name"}, timelineHeader{"time"}, breakHeader{"time"};
    aptitudeHeader.insert(aptitudeHeader.end(), c.taskNames.begin(), c.taskNames.end());
    // The task columns here are all called x, and the break columns b0, b1 and so on, unlike the
    // names in the aptitude table. The expected result can therefore only come from matching
    // columns by position and taking names from the aptitude table.
    timelineHeader.insert(timelineHeader.end(), c.taskNames.size(), "x");
    // Any text in a break cell counts as a break, even 0 or a single space; only an empty cell
    // means the worker is free.
    const char* const marks[] = {"x", "0", " ", "-"};
    std::vector<std::vector<std::string>> aptitudeRows, timelineRows, breakRows;
    for (size_t w = 0; w < c.levels.size(); ++w) {
        breakHeader.push_back("b" + std::to_string(w));
        aptitudeRows.push_back({"w" + std::to_string(w)});
        for (const int32_t level : c.levels[w])
            aptitudeRows.back().push_back(std::to_string(level));
    }
    for (size_t r = 0; r < c.counts.size(); ++r) {
        timelineRows.push_back({"t" + std::to_string(r)});
        for (const int32_t count : c.counts[r])
            timelineRows.back().push_back(std::to_string(count));
        breakRows.push_back({"t" + std::to_string(r)});
        for (const bool onBreak : c.onBreak[r])
            breakRows.back().push_back(onBreak ? marks[random.Below(4)] : "");
    }
    return RunTables(MakeTable(aptitudeHeader, aptitudeRows), c.workerTicks, MakeTable(timelineHeader, timelineRows),
                     c.slotTicks, MakeTable(breakHeader, breakRows));
}

constexpr int kCases = 40000;

}  // namespace

TEST(EngineDifferential, MatchesTheExhaustiveEnumeratorOnRandomTables) {
    const uint64_t seed = CaseSeed("KOLVANE_ENGINE_SEED");
    CaseRandom random(seed);
    for (int i = 0; i < kCases; ++i) {
        const Case c = RandomCase(random);
        const Expected expected = Oracle(c);
        // Draws its break marks from the same generator as RandomCase, so a case depends on all
        // draws before it: to repeat one, run from the seed up to its number.
        const TablesRun out = RunCase(c, random);
        const std::string where = "seed " + std::to_string(seed) + " (KOLVANE_ENGINE_SEED), case " + std::to_string(i);
        // A null message stands for success and is compared as the empty text that Oracle leaves.
        ASSERT_EQ(out.plan.message ? out.plan.message : "", expected.message) << where;
        ASSERT_EQ(out.result.header, expected.header) << where;
        ASSERT_EQ(GridOf(out.result.cells), expected.rows) << where;
        ASSERT_EQ(out.plan.shortRows, expected.failed) << where;
    }
}
