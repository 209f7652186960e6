// Pins against an exhaustive model of small days: which pins hold and why the others do not, each
// slot's total the model's best given its pins, the rest of the slot the first best filling of what the
// pins leave, in the enumeration order of the plain search; continuity keeps the same totals and
// verdicts and leans on pins as fixed points.

#include "engine/pins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/continuity.h"
#include "engine/pin_options.h"
#include "engine/plan.h"
#include "engine/staffing_table.h"
#include "engine/tests/tables.h"
#include "engine/texts.h"
#include "test_support/case_random.h"

namespace {

using engine_texts::kKeptFree;

// Codes count from the column after the first, so header index 1 is task 0. The table covers a
// repeated heading, where "A" stands at indexes 1 and 3 and the first wins with code 0, and near
// misses by a space, by case and by a prefix. "name" heads the label column, so it is no task
// either.
TEST(PinCode, NamesATaskExactlyOrTheMarker) {
    const std::vector<std::string> header{"name", "A", "レジ", "A", ""};
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {
        {"A", 0},       {"レジ", 1},       {kKeptFree, CELL_FREE}, {" A", kNoTask},    {"A ", kNoTask},
        {"a", kNoTask}, {"name", kNoTask}, {"レ", kNoTask},        {"空き ", kNoTask}, {"人数不足", kNoTask},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinCode(header, c.text), c.code) << c.text;
    // The way back from code to text: code 1 reads header index 2. The last check goes through
    // both functions, which must agree on the offset of one.
    EXPECT_EQ(PinText(header, 1), "レジ");
    EXPECT_EQ(PinText(header, CELL_FREE), kKeptFree);
    EXPECT_EQ(PinCode(header, PinText(header, 0)), 0);
}

// The list is in ascending order of row, then worker. The misses are of three kinds: a gap between
// two pins of one row (1, 2), a row without pins (3, 1) and a row past the last pin (5, 0).
TEST(FindPin, FindsByRowThenWorker) {
    const std::vector<HeldPin> pins{{0, 2, 1}, {1, 0, CELL_FREE}, {1, 3, 0}, {4, 1, 2}};
    EXPECT_EQ(FindPin(pins, 0, 2), 1);
    EXPECT_EQ(FindPin(pins, 1, 0), CELL_FREE);
    EXPECT_EQ(FindPin(pins, 1, 3), 0);
    EXPECT_EQ(FindPin(pins, 4, 1), 2);
    EXPECT_EQ(FindPin(pins, 1, 2), kNoPin);
    EXPECT_EQ(FindPin(pins, 3, 1), kNoPin);
    EXPECT_EQ(FindPin(pins, 5, 0), kNoPin);
}

// A random small day as text tables, its pins table in break.csv's layout.
struct SmallDay {
    // Slots and workers are numbered here by table row, ticked or not. The plan numbers the ticked
    // rows alone, so the two agree just as long as no earlier row is unticked.
    uint32_t workers = 0, tasks = 0, slots = 0;
    std::vector<std::vector<int32_t>> levels;    // workers x tasks
    std::vector<std::vector<int32_t>> counts;    // slots x tasks
    std::vector<std::vector<char>> away;         // slots x workers
    std::vector<std::vector<std::string>> pins;  // slots x workers, "" for none
    std::vector<char> workerTicks, slotTicks;
    std::vector<std::string> taskNames;

    // Writes the fields out as the text tables PlanDay takes. Break and pins tables get the same
    // header and row labels, so their shapes match and the pins are read.
    Day MakeDay() const {
        Names aptitudeHeader{"名前"}, timelineHeader{"時間"}, breakHeader{"時間"};
        for (const std::string& name : taskNames) {
            aptitudeHeader.push_back(name);
            timelineHeader.push_back(name);
        }
        Grid aptitude, timeline, breaks, fixed;
        for (uint32_t w = 0; w < workers; ++w) {
            breakHeader.push_back("p" + std::to_string(w));
            aptitude.push_back({"p" + std::to_string(w)});
            for (const int32_t level : levels[w])
                aptitude.back().push_back(std::to_string(level));
        }
        for (uint32_t j = 0; j < slots; ++j) {
            const std::string label = std::to_string(9 + j) + ":00";
            timeline.push_back({label});
            breaks.push_back({label});
            fixed.push_back({label});
            for (const int32_t count : counts[j])
                timeline.back().push_back(std::to_string(count));
            for (uint32_t w = 0; w < workers; ++w) {
                breaks.back().push_back(away[j][w] ? "休" : "");
                fixed.back().push_back(pins[j][w]);
            }
        }
        Day day = DayOf(MakeTable(aptitudeHeader, aptitude), workerTicks, MakeTable(timelineHeader, timeline),
                        slotTicks, MakeTable(breakHeader, breaks));
        // DayOf takes no pins table, so the pins are added afterwards, and pinsGiven must be set
        // with them for the plan to look at them.
        day.pins = MakeTable(breakHeader, fixed);
        day.pinsGiven = true;
        return day;
    }
};

// Sizes stay small because the model tries every filling: at the most 3 tasks of 2 positions each
// and 6 workers, which is 6 x 5 x 4 x 3 x 2 x 1 = 720 complete fillings for a slot.
SmallDay RandomDay(CaseRandom& random) {
    SmallDay day;
    day.workers = 1 + static_cast<uint32_t>(random.Below(6));
    day.tasks = 1 + static_cast<uint32_t>(random.Below(3));
    day.slots = 1 + static_cast<uint32_t>(random.Below(4));
    const char* const names[] = {"A", "B", "C"};
    for (uint32_t t = 0; t < day.tasks; ++t)
        day.taskNames.emplace_back(names[t]);
    day.levels.assign(day.workers, std::vector<int32_t>(day.tasks));
    for (auto& row : day.levels) {
        for (int32_t& level : row)
            level = random.Below(5);
    }
    day.counts.assign(day.slots, std::vector<int32_t>(day.tasks));
    for (auto& row : day.counts) {
        for (int32_t& count : row)
            count = random.Chance(10) ? -1 : random.Below(3);
    }
    day.away.assign(day.slots, std::vector<char>(day.workers));
    day.pins.assign(day.slots, std::vector<std::string>(day.workers));
    for (uint32_t j = 0; j < day.slots; ++j) {
        for (uint32_t w = 0; w < day.workers; ++w) {
            day.away[j][w] = random.Chance(15) ? 1 : 0;
            if (!random.Chance(30))
                continue;
            // Two picks lie beyond the tasks. With 2 tasks, 0 and 1 name A and B, 2 is the
            // kept-free marker and 3 is "X", which is no task name and must come back as an unheld
            // pin.
            const int32_t pick = random.Below(static_cast<int32_t>(day.tasks) + 2);
            day.pins[j][w] = pick < static_cast<int32_t>(day.tasks)    ? day.taskNames[static_cast<size_t>(pick)]
                             : pick == static_cast<int32_t>(day.tasks) ? std::string(kKeptFree)
                                                                       : std::string("X");
        }
    }
    for (uint32_t w = 0; w < day.workers; ++w)
        day.workerTicks.push_back(random.Chance(85) ? 1 : 0);
    // One row is ticked whatever the draws above gave, so no generated day is left without a
    // worker; the slots get the same below.
    day.workerTicks[static_cast<size_t>(random.Below(static_cast<int32_t>(day.workers)))] = 1;
    for (uint32_t j = 0; j < day.slots; ++j)
        day.slotTicks.push_back(random.Chance(85) ? 1 : 0);
    day.slotTicks[static_cast<size_t>(random.Below(static_cast<int32_t>(day.slots)))] = 1;
    return day;
}

// What the model expects of one planned slot, from the plain definition: every filling of the
// positions the pins leave by distinct, free, unpinned workers at level 2 or more, tried with the last
// position first and workers in ascending order; the first strictly greatest total wins.
struct ModelSlot {
    // A short slot has no filling to score, so its total holds just the pinned levels and the
    // tests do not compare it.
    bool isShort = false;
    int64_t total = 0;          // pinned levels included
    std::vector<int32_t> code;  // per ticked worker: the expected result code
};

// Depth-first search over the positions, one worker for each. It mirrors the order the plan has to
// follow, so the order of its loops decides which of several equal fillings is expected; changing
// it changes the expected codes.
class Enumeration {
  public:
    Enumeration(const std::vector<std::vector<int32_t>>& levels, std::vector<int32_t> free, std::vector<int32_t> slots)
        : m_levels(levels), m_free(std::move(free)), m_slots(std::move(slots)) {}

    // Returns false when no complete filling exists, with best empty and bestScore 0. With no
    // positions at all the empty filling counts as found, with total 0.
    bool Run(std::vector<int32_t>& best, int64_t& bestScore) {
        std::vector<int32_t> chosen(m_slots.size(), -1);
        std::vector<char> used(m_free.size(), 0);
        m_found = false;
        m_best = 0;
        Fill(static_cast<int32_t>(m_slots.size()) - 1, chosen, used, 0);
        best = m_bestAssignment;
        bestScore = m_best;
        return m_found;
    }

  private:
    void Fill(int32_t k, std::vector<int32_t>& chosen, std::vector<char>& used, int64_t score) {
        if (k < 0) {
            // A later filling with the same total does not replace the first. With two workers at
            // level 3 for both tasks and one position each, worker 0 is tried on the last position
            // first, so it gets task 1 and worker 1 task 0; the swap also totals 6 and is dropped.
            if (!m_found || score > m_best) {
                m_found = true;
                m_best = score;
                m_bestAssignment = chosen;
            }
            return;
        }
        const int32_t task = m_slots[static_cast<size_t>(k)];
        for (size_t i = 0; i < m_free.size(); ++i) {
            // used goes by index in m_free, while the level table and the assignment go by the
            // worker's position among the ticked ones. The two differ as soon as a worker is
            // pinned or away.
            const int32_t w = m_free[i];
            const int32_t level = m_levels[static_cast<size_t>(w)][static_cast<size_t>(task)];
            if (used[i] || level < 2)
                continue;
            used[i] = 1;
            chosen[static_cast<size_t>(k)] = w;
            Fill(k - 1, chosen, used, score + level);
            // The worker is released for the next branch. chosen needs no reset, since each
            // position is written again before a filling is complete.
            used[i] = 0;
        }
    }

    // Held by reference, so the caller's table must outlive the object.
    const std::vector<std::vector<int32_t>>& m_levels;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_slots;
    bool m_found = false;
    int64_t m_best = 0;
    std::vector<int32_t> m_bestAssignment;
};

// Two numberings meet here. unheld uses table rows, because its pins may sit on unticked rows;
// held and rows use positions among the ticked rows, as the plan does.
struct Model {
    std::vector<uint32_t> workers;  // ticked aptitude rows
    std::vector<uint32_t> slots;    // ticked timeline rows
    std::vector<UnheldPin> unheld;
    std::vector<HeldPin> held;
    std::vector<ModelSlot> rows;
};

int32_t ModelCode(const SmallDay& day, const std::string& text) {
    if (text == kKeptFree)
        return CELL_FREE;
    for (uint32_t t = 0; t < day.tasks; ++t) {
        if (day.taskNames[t] == text)
            return static_cast<int32_t>(t);
    }
    return kNoTask;
}

// Sorts the pins into held and unheld first, then works out each ticked slot by itself: the pins
// take their positions and workers, and the search fills what is left.
Model ModelOf(const SmallDay& day) {
    Model model;
    for (uint32_t w = 0; w < day.workers; ++w) {
        if (day.workerTicks[w])
            model.workers.push_back(w);
    }
    for (uint32_t j = 0; j < day.slots; ++j) {
        if (day.slotTicks[j])
            model.slots.push_back(j);
    }
    // Kept by table row, for held pins alone. An unheld pin stays kNoPin here, so its worker is
    // treated as if the cell were empty.
    std::vector<std::vector<int32_t>> pinOf(day.slots, std::vector<int32_t>(day.workers, kNoPin));
    for (uint32_t j = 0; j < day.slots; ++j) {
        for (uint32_t w = 0; w < day.workers; ++w) {
            const std::string& text = day.pins[j][w];
            if (text.empty())
                continue;
            // A pin can fail in several ways but gets one fault, the first in this order: "X" on
            // an unticked worker is kNoSuchTask, not kWorkerUnticked. The loops go by slot, then
            // worker, and the test compares the list in that order.
            const int32_t code = ModelCode(day, text);
            if (code == kNoTask)
                model.unheld.push_back({j, w, PinFault::kNoSuchTask});
            else if (!day.workerTicks[w])
                model.unheld.push_back({j, w, PinFault::kWorkerUnticked});
            else if (!day.slotTicks[j])
                model.unheld.push_back({j, w, PinFault::kSlotUnticked});
            else if (day.away[j][w])
                model.unheld.push_back({j, w, PinFault::kOnBreak});
            else
                pinOf[j][w] = code;
        }
    }
    for (uint32_t row = 0; row < model.slots.size(); ++row) {
        const uint32_t j = model.slots[row];
        ModelSlot slot;
        std::vector<int32_t> left = day.counts[j];
        for (int32_t& count : left)
            count = std::max(count, 0);
        std::vector<int32_t> free;
        for (uint32_t position = 0; position < model.workers.size(); ++position) {
            const uint32_t w = model.workers[position];
            const int32_t pin = pinOf[j][w];
            if (pin != kNoPin) {
                model.held.push_back({row, position, pin});
                if (pin >= 0) {
                    // A pin holds whatever the worker's level and even beyond the count. With a
                    // count of 1 and two workers pinned to A, left goes 1, 0, 0 while both levels
                    // go into the total. A kept-free pin changes neither; it just keeps its worker
                    // out of the search.
                    left[static_cast<size_t>(pin)] = std::max(left[static_cast<size_t>(pin)] - 1, 0);
                    slot.total += day.levels[w][static_cast<size_t>(pin)];
                }
            } else if (!day.away[j][w]) {
                free.push_back(static_cast<int32_t>(position));
            }
        }
        // One entry for each open position, tasks ascending: left of {1, 2} becomes {0, 1, 1}. The
        // search starts from the end of this list.
        std::vector<int32_t> slots;
        for (uint32_t t = 0; t < day.tasks; ++t)
            slots.insert(slots.end(), static_cast<size_t>(left[t]), static_cast<int32_t>(t));
        // Rows are copied for the ticked workers alone, so that the positions in free index them
        // directly.
        std::vector<std::vector<int32_t>> levels;
        for (const uint32_t w : model.workers)
            levels.push_back(day.levels[w]);
        std::vector<int32_t> assignment;
        int64_t score = 0;
        // A slot with nothing left to fill is not short, even with no free worker. The search is
        // then skipped, and the empty assignment and score of 0 stand.
        slot.isShort = !slots.empty() && !Enumeration(levels, free, slots).Run(assignment, score);
        slot.code.assign(model.workers.size(), slot.isShort ? CELL_SHORT : CELL_FREE);
        if (!slot.isShort) {
            slot.total += score;
            for (size_t k = 0; k < slots.size(); ++k)
                slot.code[static_cast<size_t>(assignment[k])] = slots[k];
        }
        // Breaks and pins are written last, so they show in a short slot too, over the CELL_SHORT
        // that fills the rest of the row.
        for (uint32_t position = 0; position < model.workers.size(); ++position) {
            const uint32_t w = model.workers[position];
            if (day.away[j][w])
                slot.code[position] = CELL_BREAK;
            else if (pinOf[j][w] != kNoPin)
                slot.code[position] = pinOf[j][w];
        }
        model.rows.push_back(slot);
    }
    return model;
}

// Adds up the levels of the cells that hold a task. Codes for breaks, free and short cells are
// negative and add nothing; pinned workers count like the others.
int64_t RowTotal(const Plan& plan, uint32_t row) {
    int64_t total = 0;
    for (uint32_t w = 0; w < plan.Workers(); ++w) {
        const int32_t code = plan.codes.At(row, w);
        if (code >= 0)
            total += plan.levels.At(w, static_cast<uint32_t>(code));
    }
    return total;
}

bool SameUnheld(const UnheldPin& a, const UnheldPin& b) {
    return a.slotRow == b.slotRow && a.workerRow == b.workerRow && a.fault == b.fault;
}

bool SameHeld(const HeldPin& a, const HeldPin& b) {
    return a.row == b.row && a.worker == b.worker && a.code == b.code;
}

// Cases for each of the two large comparisons; the lower bound on held pins in the first is
// derived from it.
constexpr int kCases = 3000;

TEST(Pins, SlotBySlotIsTheModelsFirstBestFillingAroundThePins) {
    CaseRandom random(CaseSeed("KOLVANE_PIN_SEED"));
    int heldSeen = 0, shortWithPins = 0;
    for (int n = 0; n < kCases; ++n) {
        const SmallDay small = RandomDay(random);
        const Day day = small.MakeDay();
        const Plan plan = PlanDay(day);
        const Model model = ModelOf(small);
        ASSERT_EQ(plan.message, nullptr);
        ASSERT_EQ(plan.pinsState, PinsState::kRead);
        // The sizes are asserted before the loops, which index both lists by the model's size.
        ASSERT_EQ(plan.unheldPins.size(), model.unheld.size()) << "case " << n;
        for (size_t i = 0; i < model.unheld.size(); ++i)
            EXPECT_TRUE(SameUnheld(plan.unheldPins[i], model.unheld[i])) << "case " << n << " unheld " << i;
        ASSERT_EQ(plan.pins.size(), model.held.size()) << "case " << n;
        for (size_t i = 0; i < model.held.size(); ++i)
            EXPECT_TRUE(SameHeld(plan.pins[i], model.held[i])) << "case " << n << " pin " << i;
        heldSeen += static_cast<int>(model.held.size());
        std::vector<uint32_t> shortRows;
        for (uint32_t row = 0; row < model.rows.size(); ++row) {
            const ModelSlot& slot = model.rows[row];
            if (slot.isShort) {
                shortRows.push_back(row);
                // Looks at the first worker's cell alone, so this counts fewer slots than all the
                // short ones with a pin somewhere. It is enough for the lower bound below.
                shortWithPins += FindPin(plan.pins, row, 0) != kNoPin ? 1 : 0;
            } else {
                EXPECT_EQ(RowTotal(plan, row), slot.total) << "case " << n << " row " << row;
            }
            for (uint32_t w = 0; w < plan.Workers(); ++w)
                ASSERT_EQ(plan.codes.At(row, w), slot.code[w]) << "case " << n << " row " << row << " worker " << w;
        }
        EXPECT_EQ(plan.shortRows, shortRows) << "case " << n;
    }
    // Guards against a generator that no longer reaches these cases: the comparisons above would
    // pass just as well on days without held pins or short slots.
    EXPECT_GT(heldSeen, kCases / 2);
    EXPECT_GT(shortWithPins, 10);
}

// Continuity may pick another best filling, but never another total, verdict or pin; every task of
// the rest is filled by free, unpinned workers able for it, as many as the pins leave.
TEST(Pins, ContinuityKeepsEverySlotsTotalVerdictAndPins) {
    // The offset gives this test other days than the one above from the same seed; the later tests
    // add 2 and 3.
    CaseRandom random(CaseSeed("KOLVANE_PIN_SEED") + 1);
    for (int n = 0; n < kCases; ++n) {
        const SmallDay small = RandomDay(random);
        const Day day = small.MakeDay();
        const Plan plan = PlanDay(day, PlanMode::kContinuity);
        const Model model = ModelOf(small);
        ASSERT_EQ(plan.pins.size(), model.held.size()) << "case " << n;
        std::vector<uint32_t> shortRows;
        for (uint32_t row = 0; row < model.rows.size(); ++row) {
            const ModelSlot& slot = model.rows[row];
            if (slot.isShort)
                shortRows.push_back(row);
            else
                EXPECT_EQ(RowTotal(plan, row), slot.total) << "case " << n << " row " << row;
            // Counts the workers placed by the search, by task. Pinned workers are left out,
            // because the plan's required figures compared below are what remains after the pins.
            std::vector<int32_t> filled(small.tasks, 0);
            for (uint32_t w = 0; w < plan.Workers(); ++w) {
                const int32_t code = plan.codes.At(row, w);
                const int32_t pin = FindPin(plan.pins, row, w);
                if (pin != kNoPin) {
                    EXPECT_EQ(code, pin) << "case " << n;
                    continue;
                }
                // These cells leave continuity no choice: a break stays a break, and in a short
                // slot the unpinned workers all read CELL_SHORT, so the model's code must match
                // exactly.
                if (slot.code[w] == CELL_BREAK || slot.isShort) {
                    EXPECT_EQ(code, slot.code[w]) << "case " << n;
                    continue;
                }
                if (code >= 0) {
                    EXPECT_GE(plan.levels.At(w, static_cast<uint32_t>(code)), 2) << "case " << n;
                    ++filled[static_cast<size_t>(code)];
                }
            }
            if (!slot.isShort) {
                // Every open position must be filled, no more and no fewer. A negative requirement
                // counts as 0, as in the model.
                for (uint32_t t = 0; t < small.tasks; ++t)
                    EXPECT_EQ(filled[t], std::max(plan.SearchInput().required.At(row, t), 0))
                        << "case " << n << " row " << row << " task " << t;
            }
        }
        EXPECT_EQ(plan.shortRows, shortRows) << "case " << n;
    }
}

// Two workers as good at both tasks; slot by slot the first takes B wherever both work. A pin of the
// first to A in the middle slot, where the second is idle, is a fixed point on both sides: continuity
// keeps the first on A all day, the slot before leaning on it as the one after does.
TEST(Pins, ContinuityLeansOnAPinAsAFixedPoint) {
    SmallDay small;
    small.workers = 2;
    small.tasks = 2;
    small.slots = 3;
    small.taskNames = {"A", "B"};
    small.levels = {{3, 3}, {3, 3}};
    // Both workers are needed in the outer slots, where either way round totals 6. The middle slot
    // asks for one B and no A.
    small.counts = {{1, 1}, {0, 1}, {1, 1}};
    small.away.assign(3, std::vector<char>(2, 0));
    small.pins.assign(3, std::vector<std::string>(2));
    // This takes the middle slot's single B position, so nothing is left there for the second
    // worker, who stays free.
    small.pins[1][0] = "B";
    small.workerTicks = {1, 1};
    small.slotTicks = {1, 1, 1};
    const Day day = small.MakeDay();
    const Plan kept = PlanDay(day, PlanMode::kContinuity);
    // The first worker has code 1 in all three rows and the second code 0 around its free slot.
    // Free cells between two spells on the same task do not count as a switch.
    EXPECT_EQ(IntGridOf(kept.codes), (IntGrid{{1, 0}, {1, CELL_FREE}, {1, 0}}));
    EXPECT_EQ(CountTaskSwitches(kept.codes), 0u);
    // The same day with the middle slot's B left to the search: continuity is free to take A there.
    small.pins[1][0].clear();
    const Plan unpinned = PlanDay(small.MakeDay(), PlanMode::kContinuity);
    // Without the pin the second worker covers B in all three slots and the first keeps A in the
    // outer two, the opposite way round from the pinned day. So it was the pin that decided the
    // first result.
    EXPECT_EQ(IntGridOf(unpinned.codes), (IntGrid{{0, 1}, {CELL_FREE, 1}, {0, 1}}));
}

// A short slot keeps its pins; the other free workers read 人数不足, and the breakdown and the
// staffing see what the pins leave, the pinned workers at their pins.
TEST(Pins, AShortSlotShowsItsPinsAndExplainsTheRest) {
    SmallDay small;
    small.workers = 3;
    small.tasks = 2;
    small.slots = 1;
    small.taskNames = {"A", "B"};
    small.levels = {{3, 0}, {2, 2}, {0, 4}};
    small.counts = {{1, 2}};
    small.away = {{0, 0, 0}};
    // Unpinned, the slot could be filled: the first worker on A and the other two on B, for 3 + 2
    // + 4 = 9. With the pin, B's two positions have just the third worker.
    small.pins = {{"", "A", ""}};  // the only other worker able for B is taken to A
    small.workerTicks = {1, 1, 1};
    small.slotTicks = {1};
    const Day day = small.MakeDay();
    const Plan plan = PlanDay(day);
    ASSERT_EQ(plan.shortRows, (std::vector<uint32_t>{0}));
    EXPECT_EQ(plan.codes.At(0, 0), CELL_SHORT);
    EXPECT_EQ(plan.codes.At(0, 1), 0);
    EXPECT_EQ(plan.codes.At(0, 2), CELL_SHORT);
    ASSERT_EQ(plan.Shortages().size(), 1u);
    const SlotShortage& shortage = plan.Shortages()[0];
    EXPECT_EQ(shortage.positions, 2);  // A's position is the pin's; B's two are left
    EXPECT_EQ(shortage.fillable, 1);
    ASSERT_EQ(shortage.groups.size(), 1u);
    // Workers are named by position among the ticked ones. The first is free too but has level 0
    // for B, so it is not listed.
    EXPECT_EQ(shortage.groups[0].freeAble, (std::vector<int32_t>{2}));
    EXPECT_TRUE(shortage.groups[0].onBreakAble.empty());
    // The staffing fills what can be filled: the third worker takes one of B's positions, and the
    // first reads CELL_FREE where the plan's own codes say CELL_SHORT.
    EXPECT_EQ(StaffingCodes(plan, shortage), (std::vector<int32_t>{CELL_FREE, 0, 1}));
}

// A pins table in any other shape than the break table's is not read, and the plan is the one without.
TEST(Pins, ATableOfAnotherShapeIsNotRead) {
    SmallDay small;
    small.workers = 2;
    small.tasks = 1;
    small.slots = 2;
    small.taskNames = {"A"};
    small.levels = {{2}, {4}};
    small.counts = {{1}, {1}};
    small.away.assign(2, std::vector<char>(2, 0));
    // Every cell is pinned, so a table read by mistake would show up in the codes at once.
    small.pins.assign(2, std::vector<std::string>(2, "A"));
    small.workerTicks = {1, 1};
    small.slotTicks = {1, 1};
    Day without = small.MakeDay();
    without.pinsGiven = false;
    const Plan plain = PlanDay(without);
    // One column too many here and one row too few in the next table, so each differs from the
    // break table in a single dimension.
    const Table wider = MakeTable({"時間", "p0", "p1", "p2"}, {{"9:00", "A", "A", "A"}, {"10:00"}});
    const Table shorter = MakeTable({"時間", "p0", "p1"}, {{"9:00", "A", "A"}});
    for (const Table* table : {&wider, &shorter}) {
        Day day = small.MakeDay();
        day.pins = Table(*table);
        const Plan plan = PlanDay(day);
        EXPECT_EQ(plan.pinsState, PinsState::kShapeMismatch);
        EXPECT_TRUE(plan.pins.empty());
        EXPECT_TRUE(plan.unheldPins.empty());
        EXPECT_EQ(IntGridOf(plan.codes), IntGridOf(plain.codes));
    }
    // The counterpart with the right shape. Both workers are held on A though each slot asks for
    // one; without pins a slot takes a single worker, so the grids must differ. This shows that
    // the comparisons above could have failed.
    const Plan pinned = PlanDay(small.MakeDay());
    EXPECT_EQ(pinned.pinsState, PinsState::kRead);
    EXPECT_EQ(IntGridOf(pinned.codes), (IntGrid{{0, 0}, {0, 0}}));
    EXPECT_NE(IntGridOf(pinned.codes), IntGridOf(plain.codes));
}

// An empty pins table changes nothing, and a day without one is planned as it always was.
TEST(Pins, AnEmptyTableLeavesThePlanAsItWas) {
    CaseRandom random(CaseSeed("KOLVANE_PIN_SEED") + 2);
    for (int n = 0; n < 300; ++n) {
        SmallDay small = RandomDay(random);
        // Blanks every cell but keeps the table's shape, so the table is still given to one of the
        // two days and its pins are simply none.
        for (auto& row : small.pins)
            std::fill(row.begin(), row.end(), std::string());
        Day pinned = small.MakeDay();
        Day without = small.MakeDay();
        without.pinsGiven = false;
        for (const PlanMode mode : {PlanMode::kSlotBySlot, PlanMode::kContinuity}) {
            const Plan a = PlanDay(pinned, mode);
            const Plan b = PlanDay(without, mode);
            EXPECT_EQ(IntGridOf(a.codes), IntGridOf(b.codes)) << "case " << n;
            EXPECT_EQ(a.shortRows, b.shortRows);
            EXPECT_EQ(b.pinsState, PinsState::kNone);
            EXPECT_TRUE(a.pins.empty() && a.unheldPins.empty());
        }
    }
}

// The menu's figures are the model's: each task pinned to the clicked worker in place of its own pin,
// and for the cell's task each free worker pinned to it in place of the clicked cell's pin, ranked by
// those totals, the short last, ties by position.
TEST(PinOptions, EveryFigureAndTheRankingAreTheModels) {
    CaseRandom random(CaseSeed("KOLVANE_PIN_SEED") + 3);
    // One finder answers for every cell of every day, so anything it might carry over from one
    // call to the next would show up as a wrong figure.
    PinOptionFinder finder;
    int candidatesSeen = 0, shortSeen = 0;
    for (int n = 0; n < 400; ++n) {
        const SmallDay small = RandomDay(random);
        const Day day = small.MakeDay();
        const Plan plan = PlanDay(day);
        const Model model = ModelOf(small);
        // Takes its own copy of the day and runs the whole model again. Changing pins leaves the
        // ticks alone, so row still means the same slot. A short outcome gets total 0, which the
        // candidates are compared with; the code is a placeholder that the caller sets or ignores.
        const auto modelOutcome = [&](SmallDay changed, uint32_t row) {
            const Model m = ModelOf(changed);
            return PinOutcome{0, m.rows[row].isShort, m.rows[row].isShort ? 0 : m.rows[row].total};
        };
        for (uint32_t row = 0; row < plan.Slots(); ++row) {
            const uint32_t j = model.slots[row];
            for (uint32_t w = 0; w < plan.Workers(); ++w) {
                const uint32_t worker = model.workers[w];
                const CellPinOptions options = finder.Find(plan, row, w);
                if (small.away[j][worker]) {
                    EXPECT_TRUE(options.tasks.empty() && options.candidates.empty());
                    continue;
                }
                ASSERT_EQ(options.isShort, model.rows[row].isShort) << "case " << n;
                if (!options.isShort) {
                    EXPECT_EQ(options.total, model.rows[row].total) << "case " << n;
                }
                size_t next = 0;
                for (uint32_t t = 0; t < small.tasks; ++t) {
                    const bool pinnedHere = plan.PinAt(row, w) == static_cast<int32_t>(t);
                    // A task is offered when the worker is able for it and the table asks for it,
                    // before any pins are taken off. The task the worker is already pinned to is
                    // listed in any case, even at level 1 or with a count of 0.
                    if ((small.levels[worker][t] < 2 || small.counts[j][t] <= 0) && !pinnedHere)
                        continue;
                    ASSERT_LT(next, options.tasks.size()) << "case " << n;
                    const PinOutcome& got = options.tasks[next++];
                    SmallDay changed = small;
                    changed.pins[j][worker] = small.taskNames[t];
                    const PinOutcome want = modelOutcome(changed, row);
                    EXPECT_EQ(got.code, static_cast<int32_t>(t));
                    EXPECT_EQ(got.isShort, want.isShort) << "case " << n << " row " << row << " worker " << w;
                    if (!want.isShort) {
                        EXPECT_EQ(got.total, want.total) << "case " << n << " row " << row << " worker " << w;
                    }
                    shortSeen += got.isShort ? 1 : 0;
                }
                // The options were walked in step with the expected tasks, so this catches extra
                // entries at the end.
                EXPECT_EQ(next, options.tasks.size());
                const int32_t task = plan.codes.At(row, w);
                EXPECT_EQ(options.cellTask, task >= 0 ? task : -1);
                // A free or short cell has no task to hand over. A pinned worker in a short slot
                // still has one, so candidates are expected there too.
                if (task < 0) {
                    EXPECT_TRUE(options.candidates.empty());
                    continue;
                }
                std::vector<PinOutcome> wanted;
                // The clicked worker is a candidate as well, pinned to the task already held.
                // Level and own pin do not matter, so a worker at level 0 or pinned elsewhere is
                // listed with the total that would result.
                for (uint32_t v = 0; v < plan.Workers(); ++v) {
                    const uint32_t other = model.workers[v];
                    if (small.away[j][other])
                        continue;
                    SmallDay changed = small;
                    // The clicked worker's pin has to go, or both would be held and the total
                    // would count the two of them. That worker is then free for the search to
                    // place elsewhere; all other pins stay.
                    if (v != w)
                        changed.pins[j][worker].clear();
                    changed.pins[j][other] = small.taskNames[static_cast<size_t>(task)];
                    PinOutcome want = modelOutcome(changed, row);
                    want.code = static_cast<int32_t>(v);
                    wanted.push_back(want);
                }
                // The list was built by ascending position, and the stable sort keeps that order
                // among equal totals. Short outcomes all have total 0, so they stay in position
                // order at the end.
                std::stable_sort(wanted.begin(), wanted.end(), [](const PinOutcome& a, const PinOutcome& b) {
                    return a.isShort != b.isShort ? !a.isShort : a.total > b.total;
                });
                ASSERT_EQ(options.candidates.size(), wanted.size()) << "case " << n;
                for (size_t i = 0; i < wanted.size(); ++i) {
                    EXPECT_EQ(options.candidates[i].code, wanted[i].code) << "case " << n << " rank " << i;
                    EXPECT_EQ(options.candidates[i].isShort, wanted[i].isShort) << "case " << n << " rank " << i;
                    EXPECT_EQ(options.candidates[i].total, wanted[i].total) << "case " << n << " rank " << i;
                }
                candidatesSeen += static_cast<int>(wanted.size());
            }
        }
    }
    // Makes sure that enough candidates and enough short outcomes were met for the comparisons to
    // mean something.
    EXPECT_GT(candidatesSeen, 500);
    EXPECT_GT(shortSeen, 20);
}

}  // namespace
