/*
 * Checks the breakdown of short time slots, first as data and then as a table. Explain runs
 * ExplainShortage on one slot, and StaffingOf and GroupsOf reduce the answer to comparable values;
 * on random slots these must equal what Oracle finds by trying all partial assignments and all
 * sets of tasks, while huge head counts have answers written by hand. For the table, days built
 * from text go through PlanDay and then BuildShortageTable, whose cells are compared with the
 * expected text. A worker is able from level 2 upwards, and level 1 counts as unskilled.
 */
#include "engine/shortage.h"
#include "engine/shortage_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "engine/plan.h"
#include "engine/tests/tables.h"
#include "test_support/case_random.h"
#include "test_support/text_tables.h"

namespace {

using List = std::vector<int32_t>;
using Levels = std::vector<std::vector<int32_t>>;

// Negative, so it cannot be a worker index. It stands for an unfilled slot in an assignment and,
// during the enumeration, for a worker already placed in the list of available ones.
constexpr int32_t kOpen = -1;

// One time slot: levels per worker and task, head counts per task, and who is on break.
struct Slot {
    Levels levels;
    std::vector<int32_t> counts;
    // Oracle indexes this directly and needs one entry per worker; Explain treats workers past its
    // end as available.
    std::vector<bool> onBreak;
};

SlotShortage Explain(const Slot& slot) {
    const uint32_t tasks = static_cast<uint32_t>(slot.counts.size());
    const uint32_t workers = static_cast<uint32_t>(slot.levels.size());
    IntMatrix availability;
    availability.Resize(1, workers);
    for (uint32_t w = 0; w < workers; ++w)
        availability.SetAt(0, w, w < slot.onBreak.size() && slot.onBreak[w] ? CELL_BREAK : 0);
    return ExplainShortage({IntMatrixOf(tasks, slot.levels), IntMatrixOf(tasks, {slot.counts}), availability}, 0);
}

// The suggestion as the planner reads it: per task, its workers and open positions.
struct Staffing {
    int32_t task;
    List workers;
    int64_t open;
    bool operator==(const Staffing&) const = default;
};

std::vector<Staffing> StaffingOf(const SlotShortage& shortage) {
    std::vector<Staffing> staffing;
    for (const TaskStaffing& s : shortage.staffing)
        staffing.push_back({s.task, s.workers, s.open});
    return staffing;
}

std::ostream& operator<<(std::ostream& out, const Staffing& s) {
    out << "{task " << s.task << ":";
    for (const int32_t w : s.workers)
        out << " " << w;
    return out << ", open " << s.open << "}";
}

// One bottleneck: tasks that compete for the same free workers, their joint head count, and how
// far it exceeds the free able workers. The last two lists name able workers on break and free
// workers who have level 1 for one of the tasks but are able for none.
struct Group {
    List tasks;
    int64_t positions;
    List freeAble;
    int64_t missing;
    List onBreakAble;
    List unskilledFree;
    bool operator==(const Group&) const = default;
};

std::vector<Group> GroupsOf(const SlotShortage& shortage) {
    std::vector<Group> groups;
    for (const ShortGroup& g : shortage.groups)
        groups.push_back({g.tasks, g.positions, g.freeAble, g.missing, g.onBreakAble, g.unskilledFree});
    return groups;
}

std::ostream& operator<<(std::ostream& out, const Group& g) {
    const auto list = [&out](const char* name, const List& items) {
        out << " " << name << "[";
        for (const int32_t i : items)
            out << " " << i;
        out << " ]";
    };
    list("tasks", g.tasks);
    out << " positions " << g.positions << " missing " << g.missing;
    list("free", g.freeAble);
    list("break", g.onBreakAble);
    list("level1", g.unskilledFree);
    return out;
}

// Every partial assignment, filling the last slot first: free able workers in ascending position, then
// leaving the slot open. `visit` sees each with entry k for slot k.
template <typename Visit>
void EnumeratePartial(const Levels& levels, List& available, List& slots, List& partial, Visit& visit) {
    if (slots.empty()) {
        // Workers were pushed from the last slot back, so the reversed copy puts the worker of
        // slot k at index k.
        visit(List(partial.rbegin(), partial.rend()));
        return;
    }
    const int32_t t = slots.back();
    slots.pop_back();
    // A placed worker's entry is overwritten and later restored, not erased: the list keeps its
    // length and order while the callers up the recursion are still iterating over it by
    // reference.
    for (int32_t& entry : available) {
        const int32_t w = entry;
        // The mark is tested first because it would be an invalid row of levels.
        if (w == kOpen || levels[w][t] < 2)
            continue;
        entry = kOpen;
        partial.push_back(w);
        EnumeratePartial(levels, available, slots, partial, visit);
        partial.pop_back();
        entry = w;
    }
    // With one slot and two able workers the visits are worker 0, worker 1, open; with two such
    // slots there are 2 + 2 + 3 = 7.
    partial.push_back(kOpen);
    EnumeratePartial(levels, available, slots, partial, visit);
    partial.pop_back();
    slots.push_back(t);
}

struct OracleAnswer {
    int64_t fillable = 0;
    // The greatest total level among the assignments that fill that many positions; a higher level
    // does not make up for an unfilled position.
    int64_t level = 0;
    std::vector<Staffing> staffing;
    std::vector<Group> groups;
};

// Recomputes the total from the suggestion itself, in 64 bits because a single level may already
// be the 32-bit maximum. Workers and tasks in the staffing must be valid indices of the slot.
int64_t LevelOf(const Slot& slot, const std::vector<TaskStaffing>& staffing) {
    int64_t level = 0;
    for (const TaskStaffing& s : staffing)
        for (const int32_t w : s.workers)
            level += slot.levels[w][s.task];
    return level;
}

bool Able(const Slot& slot, int32_t w, int32_t t) {
    return slot.levels[w][t] >= 2;
}

// The bottleneck by its definition: the smallest set of tasks whose head count exceeds the free workers
// able for them by the most (such sets are closed under intersection), split where no free worker is
// able for tasks on both sides.
std::vector<Group> OracleGroups(const Slot& slot, const List& freeWorkers) {
    const int32_t tasks = static_cast<int32_t>(slot.counts.size());
    // Starting from zero means a set is chosen just when it asks for more workers than it can get;
    // when none does, best stays the empty set and no group comes out.
    int64_t bestSurplus = 0;
    uint32_t best = 0;
    for (uint32_t set = 1; set < (1u << tasks); ++set) {
        int64_t positions = 0;
        bool positive = true;
        for (int32_t t = 0; t < tasks; ++t) {
            if (set >> t & 1) {
                positions += slot.counts[t];
                positive = positive && slot.counts[t] > 0;
            }
        }
        // A task without positions cannot raise the surplus and a negative count would lower it,
        // so sets containing one are passed over.
        if (!positive)
            continue;
        int64_t able = 0;
        for (const int32_t w : freeWorkers) {
            for (int32_t t = 0; t < tasks; ++t) {
                if ((set >> t & 1) && Able(slot, w, t)) {
                    ++able;
                    // A worker able for several tasks of the set still fills one position, so the
                    // count stops at the first match.
                    break;
                }
            }
        }
        const int64_t surplus = positions - able;
        // Take counts 2, 1, 1 where tasks 0 and 2 have one able free worker each and task 1 has
        // none: sets {0,1} and {0,1,2} both have a surplus of 2, and the smaller one wins, leaving
        // out the staffed task 2. Asking for a positive surplus keeps sets that are exactly
        // covered from being picked.
        if (surplus > bestSurplus ||
            (surplus == bestSurplus && surplus > 0 && __builtin_popcount(set) < __builtin_popcount(best))) {
            bestSurplus = surplus;
            best = set;
        }
    }
    // Components of the chosen set, joining tasks that share an able free worker.
    const auto share = [&](int32_t t, int32_t u) {
        // Able workers on break do not join tasks, since they cannot fill either of them in this
        // slot.
        for (const int32_t w : freeWorkers)
            if (Able(slot, w, t) && Able(slot, w, u))
                return true;
        return false;
    };
    std::vector<int32_t> component(tasks, -1);
    int32_t components = 0;
    for (int32_t t = 0; t < tasks; ++t) {
        if (!(best >> t & 1) || component[t] != -1)
            continue;
        component[t] = components;
        // Repeats until a pass adds nothing, because a task may connect through one that joins
        // later in the same pass: if 0 shares a worker with 2 and 2 with 1, the first pass from 0
        // adds 2 and the second adds 1.
        for (bool grew = true; grew;) {
            grew = false;
            for (int32_t u = 0; u < tasks; ++u) {
                for (int32_t v = 0; v < tasks; ++v) {
                    if ((best >> u & 1) && component[u] == -1 && component[v] == components && share(u, v)) {
                        component[u] = components;
                        grew = true;
                    }
                }
            }
        }
        ++components;
    }
    // Components are numbered by their lowest task and tasks are appended in ascending order,
    // which fixes both orders for the comparison.
    std::vector<Group> groups(static_cast<size_t>(components));
    for (int32_t t = 0; t < tasks; ++t) {
        if (component[t] != -1) {
            groups[component[t]].tasks.push_back(t);
            groups[component[t]].positions += slot.counts[t];
        }
    }
    for (Group& g : groups) {
        const auto any = [&](int32_t w, auto test) {
            for (const int32_t t : g.tasks)
                if (test(slot.levels[w][t]))
                    return true;
            return false;
        };
        for (int32_t w = 0; w < static_cast<int32_t>(slot.levels.size()); ++w) {
            // A worker is judged over the group's tasks together: level 1 for one and level 3 for
            // another makes them able, not unskilled. A worker on break who is not able appears in
            // no list, while a free one can be unskilled for several groups.
            const bool able = any(w, [](int32_t l) { return l >= 2; });
            if (slot.onBreak[w]) {
                if (able)
                    g.onBreakAble.push_back(w);
            } else if (able) {
                g.freeAble.push_back(w);
            } else if (any(w, [](int32_t l) { return l == 1; })) {
                g.unskilledFree.push_back(w);
            }
        }
        // No free worker is able in two groups, so these differences add up to the surplus of the
        // whole set.
        g.missing = g.positions - static_cast<int64_t>(g.freeAble.size());
    }
    return groups;
}

// Finds the answer by exhaustion: the best partial assignment is kept, then its workers and open
// positions are gathered by task. The cost grows steeply with workers and positions, so slots must
// stay small.
OracleAnswer Oracle(const Slot& slot) {
    List available, slots, partial;
    for (int32_t w = 0; w < static_cast<int32_t>(slot.levels.size()); ++w) {
        if (!slot.onBreak[w])
            available.push_back(w);
    }
    for (int32_t t = 0; t < static_cast<int32_t>(slot.counts.size()); ++t)
        slots.insert(slots.end(), static_cast<size_t>(std::max(slot.counts[t], 0)), t);
    OracleAnswer answer;
    List best;
    bool found = false;
    auto visit = [&](const List& a) {
        int64_t filled = 0, level = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k] != kOpen) {
                ++filled;
                level += slot.levels[a[k]][slots[k]];
            }
        }
        // More filled positions come before a higher level. Ties keep the earlier assignment
        // because both comparisons are strict, and found lets the first one in even when it fills
        // nothing, so best has an entry for each slot.
        if (!found || filled > answer.fillable || (filled == answer.fillable && level > answer.level)) {
            found = true;
            answer.fillable = filled;
            answer.level = level;
            best = a;
        }
    };
    const List available0 = available;
    EnumeratePartial(slot.levels, available, slots, partial, visit);
    // A task with positions gets an entry even when nobody is assigned to it; one without gets
    // none.
    for (int32_t t = 0; t < static_cast<int32_t>(slot.counts.size()); ++t) {
        if (slot.counts[t] <= 0)
            continue;
        Staffing s{t, {}, 0};
        for (size_t k = 0; k < slots.size(); ++k) {
            if (slots[k] != t)
                continue;
            if (best[k] == kOpen)
                ++s.open;
            else
                s.workers.push_back(best[k]);
        }
        // Filling runs from a task's last position back, so its workers can come out in descending
        // order; the staffing lists them ascending.
        std::sort(s.workers.begin(), s.workers.end());
        answer.staffing.push_back(s);
    }
    answer.groups = OracleGroups(slot, available0);
    return answer;
}

// Small slots made to tie often, with the odd extreme level so that totals need 64 bits.
Slot RandomSlot(CaseRandom& random) {
    // The minimum and -7 lie below the able level, so they check that negative levels are refused;
    // two workers at the maximum already exceed 32 bits.
    constexpr int32_t kExtremes[] = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 1 << 30,
                                     -7};
    Slot slot;
    const int32_t workers = 1 + random.Below(6);
    const int32_t tasks = 1 + random.Below(5);
    for (int32_t w = 0; w < workers; ++w) {
        slot.levels.emplace_back();
        for (int32_t t = 0; t < tasks; ++t)
            slot.levels.back().push_back(random.Chance(4) ? kExtremes[random.Below(4)] : random.Below(5));
        slot.onBreak.push_back(random.Chance(20));
    }
    int32_t positions = 0;
    for (int32_t t = 0; t < tasks; ++t) {
        // Counts run from -1 to 2 and become 0 once 7 positions are reached, so a slot has at most
        // 6 + 2 = 8. That bounds the enumeration, and the -1 exercises counts that add nothing.
        const int32_t count = positions < 7 ? random.Below(4) - 1 : 0;
        slot.counts.push_back(count);
        positions += std::max(count, 0);
    }
    return slot;
}

constexpr int kCases = 20000;

}  // namespace

TEST(ShortageOracle, MatchesExhaustiveSearchOnRandomSlots) {
    const uint64_t seed = CaseSeed("KOLVANE_SHORTAGE_SEED");
    CaseRandom random(seed);
    int shortSlots = 0;
    for (int i = 0; i < kCases; ++i) {
        const Slot slot = RandomSlot(random);
        const OracleAnswer expected = Oracle(slot);
        const SlotShortage got = Explain(slot);
        // The generator runs on from case to case, so repeating a failure needs the seed and all
        // the cases before it.
        const std::string where =
            "seed " + std::to_string(seed) + " (KOLVANE_SHORTAGE_SEED), case " + std::to_string(i);
        int64_t positions = 0;
        for (const int32_t c : slot.counts)
            positions += std::max(c, 0);
        ASSERT_EQ(got.positions, positions) << where;
        ASSERT_EQ(got.fillable, expected.fillable) << where;
        // Checked before the staffing, so that a suggestion with a worse total is told apart from
        // one that just breaks a tie differently.
        ASSERT_EQ(LevelOf(slot, got.staffing), expected.level) << where;
        ASSERT_EQ(StaffingOf(got), expected.staffing) << where;
        ASSERT_EQ(GroupsOf(got), expected.groups) << where;
        int64_t missing = 0;
        for (const ShortGroup& g : got.groups)
            missing += g.missing;
        // The largest excess of positions over able workers equals the positions no assignment can
        // fill (the deficiency form of Hall's theorem), so the groups must account for the whole
        // shortfall, and for 0 when the slot is staffed.
        ASSERT_EQ(missing, got.positions - got.fillable) << where;
        shortSlots += got.fillable < got.positions;
    }
    // The generator must reach the case the breakdown is for.
    EXPECT_GT(shortSlots, kCases / 4);
}

TEST(ExplainShortage, HandMadeSlots) {
    // With two shared workers the best use is 3 + 4 = 7, against 2 + 2 = 4 when swapped, and task
    // 0 keeps one position open. In the last case the one able worker is worth 9 on task 1 and 2
    // on task 0, so task 0 stays open; both tasks form one group because they compete for that
    // worker.
    const struct {
        const char* what;
        Slot slot;
        int64_t fillable;
        std::vector<Group> groups;
        std::vector<Staffing> staffing;
    } cases[] = {
        {"a single task with no able worker",
         {{{1}, {0}}, {1}, {false, false}},
         0,
         {{{0}, 1, {}, 1, {}, {0}}},
         {{0, {}, 1}}},
        {"two tasks sharing the same two able workers",
         {{{3, 2}, {2, 4}}, {2, 1}, {false, false}},
         2,
         {{{0, 1}, 3, {0, 1}, 1, {}, {}}},
         {{0, {0}, 1}, {1, {1}, 0}}},
        {"two independent short tasks in one slot, beside a task that is staffed",
         {{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}}, {2, 1, 1}, {false, false, false}},
         2,
         {{{0}, 2, {0}, 1, {}, {}}, {{1}, 1, {}, 1, {}, {1}}},
         {{0, {0}, 1}, {1, {}, 1}, {2, {2}, 0}}},
        {"a slot short only because of breaks",
         {{{3, 0}, {2, 0}, {1, 3}, {0, 2}}, {1, 1}, {true, true, false, false}},
         1,
         {{{0}, 1, {}, 1, {0, 1}, {2}}},
         {{0, {}, 1}, {1, {2}, 0}}},
        {"a task nobody else can do stays short although its worker could move",
         {{{2, 9}, {0, 0}}, {1, 1}, {false, false}},
         1,
         {{{0, 1}, 2, {0}, 1, {}, {}}},
         {{0, {}, 1}, {1, {0}, 0}}},
    };
    for (const auto& c : cases) {
        const SlotShortage got = Explain(c.slot);
        EXPECT_EQ(got.fillable, c.fillable) << c.what;
        EXPECT_EQ(GroupsOf(got), c.groups) << c.what;
        EXPECT_EQ(StaffingOf(got), c.staffing) << c.what;
    }
}

// Head counts far above the workers leave the positions open by number, without a list of them.
TEST(ExplainShortage, HugeHeadCountsStayCounts) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Worker 2 is able for nothing and appears in no list. Workers 0 and 1 take one position each
    // at 3 + 4, so each task keeps kMax - 1 open and the group lacks both counts together less 2.
    const SlotShortage got = Explain({{{3, 2}, {2, 4}, {0, 0}}, {kMax, kMax}, {false, false, false}});
    EXPECT_EQ(got.positions, 2 * int64_t{kMax});
    EXPECT_EQ(got.fillable, 2);
    EXPECT_EQ(GroupsOf(got), (std::vector<Group>{{{0, 1}, 2 * int64_t{kMax}, {0, 1}, 2 * int64_t{kMax} - 2, {}, {}}}));
    EXPECT_EQ(StaffingOf(got), (std::vector<Staffing>{{0, {0}, kMax - 1}, {1, {1}, kMax - 1}}));
}

TEST(ExplainShortage, LevelsAtTheEndsOfTheirRangeAddUpIn64Bits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Slot slot{{{kMax, kMax}, {kMax, 2}, {kMax, kMax}}, {2, 2}, {false, false, false}};
    const SlotShortage got = Explain(slot);
    EXPECT_EQ(got.fillable, 3);
    EXPECT_EQ(LevelOf(slot, got.staffing), 3 * int64_t{kMax});
    // Worker 1 would add only 2 on task 1; task 1 is filled first, with the lowest worker that keeps the
    // best total.
    EXPECT_EQ(StaffingOf(got), (std::vector<Staffing>{{0, {1}, 1}, {1, {0, 2}, 0}}));
}

TEST(ShortageTable, OneRowPerBottleneckInSlotOrder) {
    const Table aptitude =
        MakeTable({"name", "A", "B", "C"},
                  {{"p1", "3", "0", "0"}, {"p2", "2", "4", "0"}, {"p3", "1", "2", "1"}, {"p4", "0", "0", "0"}});
    const Table timeline = MakeTable({"time", "A", "B", "C"},
                                     {{"9:00", "1", "1", "0"}, {"10:00", "2", "0", "1"}, {"11:00", "0", "3", "0"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3", "p4"},
                                   {{"9:00", "", "", "", ""}, {"10:00", "", "x", "", ""}, {"11:00", "", "", "", ""}});
    const Day day = DayOf(aptitude, {1, 1, 1, 1}, timeline, {1, 1, 1}, breaks);
    const Plan out = PlanDay(day);
    ASSERT_EQ(out.message, nullptr);
    // The 9:00 slot is staffed by p1 on A and p2 on B, so the short rows start at index 1.
    ASSERT_EQ(out.shortRows, (std::vector<uint32_t>{1, 2}));
    ASSERT_EQ(out.Shortages().size(), 2u);
    EXPECT_EQ(out.Shortages()[0].row, 1u);
    EXPECT_EQ(out.Shortages()[1].row, 2u);

    const Table table = BuildShortageTable(out);
    EXPECT_EQ(table.header, (std::vector<std::string>{"時間帯", "作業", "必要人数", "対応可能な空き", "不足",
                                                      "休憩中で対応可能", "技能1で空き", "配置案"}));
    // 10:00: A lacks one (p2 on break, p3 unskilled) and C has nobody able; p3 at level 1 for C as well.
    const std::string at10 = "A：p1・A：欠員・C：欠員";
    // The last column describes the whole slot, so both 10:00 rows carry the same text. At 11:00
    // p2 and p3 fill two of the three positions of B.
    EXPECT_EQ(GridOf(table.cells), (std::vector<std::vector<std::string>>{
                                       {"10:00", "A", "2", "1人（p1）", "1", "p2", "p3", at10},
                                       {"10:00", "C", "1", "0人", "1", "", "p3", at10},
                                       {"11:00", "B", "3", "2人（p2・p3）", "1", "", "", "B：p2・B：p3・B：欠員"},
                                   }));
    // The label marks the short slot and a one-task group wears its task's colour.
    const IntMatrix colours = ShortageColourCodes(out);
    ASSERT_EQ(colours.Rows(), table.cells.Rows());
    ASSERT_EQ(colours.Columns(), table.cells.Columns());
    std::vector<std::vector<int32_t>> codes;
    // Columns 0, 1, 2 and 7 are the time label, the task, the head count and the suggestion. The
    // code in the task column is the task's index, so C gives 2.
    for (uint32_t r = 0; r < colours.Rows(); ++r)
        codes.push_back({colours.At(r, 0), colours.At(r, 1), colours.At(r, 2), colours.At(r, 7)});
    EXPECT_EQ(codes, (std::vector<std::vector<int32_t>>{
                         {CELL_SHORT, 0, CELL_FREE, CELL_FREE},
                         {CELL_SHORT, 2, CELL_FREE, CELL_FREE},
                         {CELL_SHORT, 1, CELL_FREE, CELL_FREE},
                     }));
}

// Only a break inside a worker's hours counts as one: p2 is out before the day's first slot and on a
// break at 11:00, in two slots that are otherwise equal; p3 is off; p4 has gone home by 12:00.
TEST(ShortageTable, OnlyAbleWorkersOnABreakInsideTheirHoursAreOnBreak) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "2"}, {"p2", "3"}, {"p3", "4"}, {"p4", "2"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "3"}, {"10:00", "1"}, {"11:00", "3"}, {"12:00", "3"}});
    const Table breaks = MakeTable({"time", "p1", "p2", "p3", "p4"}, {{"9:00", "", "勤務外", "勤務外", ""},
                                                                      {"10:00", "", "", "勤務外", "休"},
                                                                      {"11:00", "", "休", "勤務外", ""},
                                                                      {"12:00", "", "", "勤務外", "勤務外"}});
    const Day day = DayOf(aptitude, {1, 1, 1, 1}, timeline, {1, 1, 1, 1}, breaks);
    const Plan out = PlanDay(day);
    ASSERT_EQ(out.message, nullptr);
    // 10:00 needs one person and has p1 and p2 free, so it is absent; the other slots need three
    // and have two.
    ASSERT_EQ(out.shortRows, (std::vector<uint32_t>{0, 2, 3}));
    // 9:00 and 11:00 have the same counts and the same free workers, so the later row points to
    // the earlier one. The breaks still have to be worked out per row: p2 is not named at 9:00 but
    // is at 11:00.
    ASSERT_EQ(out.firstEqual[2], 0u);
    const Table table = BuildShortageTable(out);
    std::vector<std::vector<std::string>> onBreak;
    for (uint32_t r = 0; r < table.cells.Rows(); ++r)
        onBreak.push_back({std::string(table.cells.At(r, 0)), std::string(table.cells.At(r, 5))});
    EXPECT_EQ(onBreak, (std::vector<std::vector<std::string>>{{"9:00", ""}, {"11:00", "p2"}, {"12:00", ""}}));
}

TEST(ShortageTable, ManyOpenPositionsOfOneTaskShowAsANumber) {
    const Table aptitude = MakeTable({"name", "発注"}, {{"佐藤", "2"}});
    const Table timeline = MakeTable({"time", "発注"}, {{"11:30", "100000"}});
    const Table breaks = MakeTable({"time", "佐藤"}, {{"11:30", ""}});
    const Day day = DayOf(aptitude, {1}, timeline, {1}, breaks);
    const Plan out = PlanDay(day);
    const Table table = BuildShortageTable(out);
    // The single worker fills one position, and the other 99999 become one entry with a multiplier
    // instead of that many repeated ones.
    EXPECT_EQ(GridOf(table.cells),
              (std::vector<std::vector<std::string>>{
                  {"11:30", "発注", "100000", "1人（佐藤）", "99999", "", "", "発注：佐藤・発注：欠員×99999"},
              }));
}

TEST(ShortageTable, ARunWithoutShortSlotsGivesAnEmptyTable) {
    const Table aptitude = MakeTable({"name", "A"}, {{"p1", "3"}});
    const Table timeline = MakeTable({"time", "A"}, {{"9:00", "1"}});
    const Table breaks = MakeTable({"time", "p1"}, {{"9:00", ""}});
    const Day day = DayOf(aptitude, {1}, timeline, {1}, breaks);
    const Plan out = PlanDay(day);
    EXPECT_TRUE(out.Shortages().empty());
    const Table table = BuildShortageTable(out);
    EXPECT_EQ(table.cells.Rows(), 0u);
    EXPECT_EQ(table.header.size(), 8u);
}

// An empty name keeps its place and its separator in every joined list, first, inside or last.
TEST(ShortageTable, EmptyNamesKeepTheirPlaceInJoinedLists) {
    // The separators show where an empty name stands: ・w2 is an empty name followed by w2, and a
    // lone ・ is two empty names. Dropping them would make the number of people disagree with the
    // names listed.
    struct Case {
        Names workers;
        Names tasks;
        Grid levels;                      // per worker, per task
        std::vector<std::string> counts;  // per task
        std::vector<std::string> breaks;  // per worker, "x" = on a break
        Grid expected;                    // per group: 作業, 対応可能な空き, 休憩中で対応可能
    };
    const Case cases[] = {
        {{"", "w2"}, {"A"}, {{"2"}, {"2"}}, {"3"}, {"", ""}, {{"A", "2人（・w2）", ""}}},
        {{"w1", "", "w3"}, {"A"}, {{"2"}, {"2"}, {"2"}}, {"4"}, {"", "", ""}, {{"A", "3人（w1・・w3）", ""}}},
        {{"w1", ""}, {"A"}, {{"2"}, {"2"}}, {"3"}, {"", ""}, {{"A", "2人（w1・）", ""}}},
        {{"", ""}, {"A"}, {{"2"}, {"2"}}, {"3"}, {"", ""}, {{"A", "2人（・）", ""}}},
        {{"p1"}, {"", "B"}, {{"2", "2"}}, {"1", "1"}, {""}, {{"・B", "1人（p1）", ""}}},
        {{"", "w2", "w3"}, {"A"}, {{"2"}, {"2"}, {"2"}}, {"3"}, {"x", "x", ""}, {{"A", "1人（w3）", "・w2"}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Names aptitudeHeader = {"name"};
        aptitudeHeader.insert(aptitudeHeader.end(), c.tasks.begin(), c.tasks.end());
        Grid aptitudeRows;
        for (size_t w = 0; w < c.workers.size(); ++w) {
            aptitudeRows.push_back({c.workers[w]});
            aptitudeRows.back().insert(aptitudeRows.back().end(), c.levels[w].begin(), c.levels[w].end());
        }
        // The slot lies inside everyone's hours: a free slot without positions before it and after it.
        Grid timelineRow = {{"8:00"}, {"9:00"}, {"10:00"}};
        // The first cell is the time, hence one cell more than there are tasks. Zero counts leave
        // 8:00 and 10:00 with nothing to staff, so they add no row to the result.
        timelineRow[0].resize(1 + c.counts.size(), "0");
        timelineRow[1].insert(timelineRow[1].end(), c.counts.begin(), c.counts.end());
        timelineRow[2].resize(1 + c.counts.size(), "0");
        Names breakHeader = {"time"};
        breakHeader.insert(breakHeader.end(), c.workers.begin(), c.workers.end());
        Grid breakRow = {{"8:00"}, {"9:00"}, {"10:00"}};
        // Empty cells mean available; with everyone available at 8:00 and 10:00, an x at 9:00
        // falls inside the hours and counts as a break.
        breakRow[0].resize(1 + c.workers.size());
        breakRow[1].insert(breakRow[1].end(), c.breaks.begin(), c.breaks.end());
        breakRow[2].resize(1 + c.workers.size());
        const Table aptitude = MakeTable(aptitudeHeader, aptitudeRows);
        Names timelineHeader = aptitudeHeader;
        timelineHeader[0] = "time";
        const Day day = DayOf(aptitude, std::vector<char>(c.workers.size(), 1), MakeTable(timelineHeader, timelineRow),
                              {1, 1, 1}, MakeTable(breakHeader, breakRow));
        const Plan out = PlanDay(day);
        ASSERT_EQ(out.message, nullptr);
        const Grid got = GridOf(BuildShortageTable(out).cells);
        Grid picked;
        for (const auto& row : got)
            picked.push_back({row[1], row[3], row[5]});
        EXPECT_EQ(picked, c.expected);
    }
}

// A column is one entry: a heading of its own, its text and colour, and either both a JSON key of its own
// and a value or neither.
TEST(BreakdownColumns, EveryEntryIsComplete) {
    std::set<std::string> headings, keys;
    for (const BreakdownColumn& column : BreakdownColumns()) {
        // A null heading could not be used for the trace or the string set below, hence an
        // assertion that ends the test.
        ASSERT_NE(column.heading, nullptr);
        SCOPED_TRACE(column.heading);
        EXPECT_TRUE(headings.insert(column.heading).second);
        EXPECT_NE(column.text, nullptr);
        EXPECT_NE(column.colour, nullptr);
        EXPECT_EQ(column.jsonKey == nullptr, column.value == nullptr);
        if (column.jsonKey) {
            EXPECT_TRUE(keys.insert(column.jsonKey).second) << column.jsonKey;
        }
    }
    // An empty list would pass the loop without checking anything.
    EXPECT_FALSE(headings.empty());
}
