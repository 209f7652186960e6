#include "chart/chart_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "engine/day.h"
#include "engine/plan.h"
#include "engine/shift.h"
#include "test_support/text_tables.h"

namespace {

// Two workers over four slots: w0 does t0 twice, then t1; w1 is on break, idle, then short twice.
DayChart SmallDay() {
    DayChart chart;
    chart.workers = {"w0", "a<b&c"};
    chart.slots = {"9:00", "9:30", "10:00", "10:30"};
    chart.tasks = {"t0", "t1"};
    chart.codes = IntMatrixOf({{0, CELL_BREAK}, {0, CELL_FREE}, {1, CELL_SHORT}, {1, CELL_SHORT}});
    chart.shortSlots = {0, 0, 1, 1};
    return chart;
}

// One worker over four slots: outside the hours (遅番), at work, on a break (休) for two slots with its
// text in a cell that is wide enough, outside again (早退).
DayChart ShiftDay() {
    DayChart chart;
    chart.workers = {"w0"};
    chart.slots = {"9:00", "9:30", "10:00", "10:30", "11:00", "11:30"};
    chart.tasks = {"t0"};
    chart.codes = IntMatrixOf({{CELL_BREAK}, {0}, {CELL_BREAK}, {CELL_BREAK}, {0}, {CELL_BREAK}});
    chart.shortSlots.assign(6, 0);
    chart.shifts = WorkerShifts(chart.codes);
    chart.breakTexts = {"", "遅番", "<休>", "早退"};
    chart.breakText = IntMatrixOf({{1}, {0}, {2}, {2}, {0}, {3}});
    return chart;
}

std::string Hex(const Rgb& colour) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return hex;
}

// The class of each slot's cell in the row of `worker`, the stretches spread out over their slots.
std::vector<std::string> RowClasses(const std::string& page, const std::string& worker, size_t slots) {
    const std::string start = "<tr><th class=\"name\">" + worker + "</th>";
    const size_t from = page.find(start);
    if (from == std::string::npos)
        return {};
    const std::string row = page.substr(from, page.find("</tr>", from) - from);
    static const std::regex cell("<td class=\"slot ([a-z0-9]+)\"(?: colspan=\"([0-9]+)\")?");
    std::vector<std::string> classes;
    for (auto it = std::sregex_iterator(row.begin(), row.end(), cell); it != std::sregex_iterator(); ++it) {
        const size_t span = (*it)[2].matched ? std::stoul((*it)[2].str()) : 1;
        classes.insert(classes.end(), span, (*it)[1].str());
    }
    return classes.size() == slots ? classes : std::vector<std::string>{};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A large chart's page leaves a sheet at a time, in pieces whose bytes are the page's; a write that
// fails stops it.
TEST(ChartPage, APageIsWrittenInPiecesAsItIsMade) {
    DayChart chart;
    chart.tasks = {"t0", "t1"};
    IntGrid codes;
    for (uint32_t j = 0; j < 300; ++j) {
        chart.slots.push_back(std::to_string(j));
        chart.shortSlots.push_back(0);
        codes.emplace_back();
        for (uint32_t w = 0; w < 400; ++w)
            codes.back().push_back(static_cast<int32_t>((j / 3 + w) % 3) - 1);
    }
    for (uint32_t w = 0; w < 400; ++w)
        chart.workers.push_back("w" + std::to_string(w));
    chart.codes = IntMatrixOf(codes);
    const std::string page = ChartPageHtml(chart, {}, "配置図");
    ASSERT_GT(page.size(), size_t{16} << 16);
    for (const size_t failAt : {size_t{0}, size_t{3}}) {
        SCOPED_TRACE(failAt);
        std::vector<std::string> pieces;
        const bool written = WriteChartPage(chart, {}, "配置図", [&](std::string_view piece) {
            pieces.emplace_back(piece);
            return pieces.size() != failAt;
        });
        EXPECT_EQ(written, failAt == 0);
        if (failAt != 0) {
            EXPECT_EQ(pieces.size(), failAt);
            continue;
        }
        EXPECT_GE(pieces.size(), 16u);
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_LT(piece.size(), (size_t{64} << 10) + (size_t{32} << 10));
            joined += piece;
        }
        EXPECT_EQ(joined, page);
    }
}

}  // namespace

TEST(ChartPage, StretchesOfATaskAreOneCellInItsColour) {
    const std::string page = ChartPageHtml(SmallDay(), {"f0", "f1"}, "配置図 <store>");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>配置図 &lt;store&gt;</title>"), std::string::npos);
    // w0: t0 over two slots, t1 over two; the other worker's texts are escaped.
    EXPECT_NE(page.find("<td class=\"slot t0\" colspan=\"2\">t0</td><td class=\"slot t1\" colspan=\"2\">t1</td>"),
              std::string::npos);
    EXPECT_NE(
        page.find("<th class=\"name\">a&lt;b&amp;c</th><td class=\"slot break\"></td><td class=\"slot "
                  "free\"></td><td class=\"slot short\" colspan=\"2\"></td><td class=\"figures\"><span>f1</span></td>"),
        std::string::npos);
    // Short slots marked on the axis, the others plain.
    EXPECT_EQ(Count(page, "<th class=\"short\">"), 2u);
    EXPECT_NE(page.find("<th>9:00</th><th>9:30</th><th class=\"short\">10:00</th>"), std::string::npos);
    // The same colours as the windows and the paper.
    EXPECT_NE(page.find(".t1{background:" + Hex(TaskColour(1)) + "}"), std::string::npos);
    EXPECT_NE(page.find("@page{size:A4 landscape"), std::string::npos);
}

TEST(ChartPage, HoursOutsideTheShiftArePlainAndBreaksHatchedWithTheirText) {
    const std::string page = ChartPageHtml(ShiftDay(), {"f0"}, "配置図");
    // Outside: plain grey, no text, the break table's text only as the cell's tip.
    EXPECT_NE(page.find("<th class=\"name\">w0</th><td class=\"slot outside\" title=\"遅番\"></td><td "
                        "class=\"slot t0\">t0</td><td class=\"slot break\" colspan=\"2\" title=\"&lt;休&gt;\">"
                        "<span><b>&lt;休&gt;</b></span></td><td class=\"slot t0\">t0</td><td class=\"slot outside\" "
                        "title=\"早退\"></td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("td.outside,i.outside{background:" + Hex(kOutsideHoursColour) + "}"), std::string::npos);
    EXPECT_EQ(page.find("td.outside,i.outside{background:repeating"), std::string::npos);
    EXPECT_NE(page.find("td.break,i.break{background:repeating-linear-gradient"), std::string::npos);
    // The legend names both, the break first.
    const size_t onBreak = page.find("<i class=\"break\"></i>休憩</span>");
    const size_t outside = page.find("<i class=\"outside\"></i>勤務外</span>");
    ASSERT_NE(onBreak, std::string::npos);
    ASSERT_NE(outside, std::string::npos);
    EXPECT_LT(onBreak, outside);
    // Without open positions there is no 欠員 row.
    EXPECT_EQ(page.find("<tfoot>"), std::string::npos);
}

TEST(ChartPage, AShortSlotShowsItsStaffingAndItsOpenPositionsBelowTheWorkers) {
    DayChart chart = SmallDay();
    // Slot 2 staffed: w0 on t1, w1 free, one position of t0 and two of t1 open; slot 3: one of t1.
    chart.codes = IntMatrixOf({{0, CELL_BREAK}, {0, CELL_FREE}, {1, CELL_FREE}, {1, 1}});
    chart.open = {{}, {}, {1, 2}, {0, 1}};
    const std::string page = ChartPageHtml(chart, {"f0", "f1"}, "配置図");
    EXPECT_NE(page.find("<tfoot><tr><th class=\"name\">欠員</th><td class=\"slot\" colspan=\"2\"></td>"
                        "<td class=\"slot open\" title=\"欠員　10:00　t0 1・t1 2\"><div class=\"t0\">t0 1</div>"
                        "<div class=\"t1\">t1 2</div></td><td class=\"slot open\" title=\"欠員　10:30　t1 1\">"
                        "<div class=\"t1\">t1 1</div></td><td class=\"figures\"></td></tr></tfoot>"),
              std::string::npos)
        << page;
    EXPECT_LT(page.find("</tbody>"), page.find("<tfoot>"));
    // The axis still marks both slots short, and the cells hold the staffing.
    EXPECT_EQ(Count(page, "<th class=\"short\">"), 2u);
    EXPECT_EQ(RowClasses(page, "a&lt;b&amp;c", 4), (std::vector<std::string>{"break", "free", "free", "t1"}));
    EXPECT_EQ(Count(page, "class=\"slot short\""), 0u);
}

// The samples' run: every short slot's cells are its staffing and its 欠員 cell lists the staffing's
// open positions, both read back from the page.
TEST(ChartPage, TheSamplesShortSlotsShowTheBreakdownsStaffing) {
    Day day;
    ASSERT_TRUE(LoadDay(KOLVANE_SAMPLES, day).Loaded());
    const Plan plan = PlanDay(day);
    const DayChart chart = MakeDayChart(plan);
    const std::string page = ChartPageHtml(chart, {}, "配置図");
    const std::vector<WorkerShift> shifts = WorkerShifts(plan.availability);
    ASSERT_FALSE(plan.Shortages().empty());
    std::vector<std::vector<std::string>> rows;
    for (uint32_t w = 0; w < plan.Workers(); ++w) {
        rows.push_back(RowClasses(page, std::string(plan.WorkerName(w)), plan.Slots()));
        ASSERT_EQ(rows.back().size(), plan.Slots()) << plan.WorkerName(w);
    }
    const size_t footer = page.find("<tfoot>");
    ASSERT_NE(footer, std::string::npos);
    size_t openLines = 0;
    for (const SlotShortage& shortage : plan.Shortages()) {
        std::vector<std::string> expected(plan.Workers(), "free");
        for (uint32_t w = 0; w < plan.Workers(); ++w) {
            if (plan.availability.At(shortage.row, w) == CELL_BREAK)
                expected[w] = shifts[w].Covers(shortage.row) ? "break" : "outside";
        }
        for (const TaskStaffing& entry : shortage.staffing) {
            for (const int32_t w : entry.workers)
                expected[static_cast<size_t>(w)] = "t" + std::to_string(entry.task);
            if (entry.open > 0) {
                ++openLines;
                EXPECT_NE(
                    page.find("<div class=\"t" + std::to_string(entry.task) + "\">" +
                                  std::string(plan.TaskName(entry.task)) + " " + std::to_string(entry.open) + "</div>",
                              footer),
                    std::string::npos)
                    << plan.SlotLabel(shortage.row) << " " << plan.TaskName(entry.task);
            }
        }
        for (uint32_t w = 0; w < plan.Workers(); ++w)
            EXPECT_EQ(rows[w][shortage.row], expected[w]) << plan.SlotLabel(shortage.row) << " " << plan.WorkerName(w);
    }
    EXPECT_EQ(Count(page.substr(footer), "<div class=\"t"), openLines);
}

namespace {

// `workers` over `slots` labelled as clock times, each worker on task (w + j / 3) % 2.
DayChart GeneratedDay(uint32_t workers, uint32_t slots) {
    DayChart chart;
    for (uint32_t w = 0; w < workers; ++w)
        chart.workers.push_back("作業者" + std::to_string(w));
    for (uint32_t j = 0; j < slots; ++j)
        chart.slots.push_back(std::to_string(j / 2) + (j % 2 ? ":30" : ":00"));
    chart.tasks = {"レジ", "品出し"};
    chart.codes.Resize(slots, workers);
    for (uint32_t j = 0; j < slots; ++j) {
        for (uint32_t w = 0; w < workers; ++w)
            chart.codes.SetAt(j, w, static_cast<int32_t>((w + j / 3) % 2));
    }
    chart.shortSlots.assign(slots, 0);
    return chart;
}

std::vector<std::string> Sections(const std::string& page) {
    std::vector<std::string> sections;
    for (size_t at = page.find("<section>"); at != std::string::npos; at = page.find("<section>", at + 1))
        sections.push_back(page.substr(at, page.find("</section>", at) - at));
    return sections;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

}  // namespace

// Each sheet of the page holds the legend, the axis of its slots, the names and figures of its workers;
// every slot of every worker stands on exactly one sheet, the sheets of a day split by time hold about
// as many slots each, and every slot's column is as wide as the others.
TEST(ChartPage, TheDayGoesOnSheetsOfAboutEqualLengthWithSlotsOfOneWidth) {
    const struct {
        uint32_t workers, slots;
        size_t sheets;  // 0: any number above one
    } cases[] = {{1, 1, 1}, {3, 4, 1}, {40, 26, 1}, {10, 200, 0}, {120, 400, 0}};
    static const std::regex slotColumn("<col span=\"[0-9]+\" style=\"width:([0-9]+)px\">");
    static const std::regex label("<th(?: class=\"short\")?>([0-9]+:[0-9]+)</th>");
    static const std::regex name("<tr><th class=\"name\">(作業者[0-9]+)</th>");
    static const std::regex zoom("section\\{zoom:([0-9]+)%\\}");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " x " + std::to_string(c.slots));
        const DayChart chart = GeneratedDay(c.workers, c.slots);
        std::vector<std::string> totals;
        for (uint32_t w = 0; w < c.workers; ++w)
            totals.push_back("勤務 " + std::to_string(w) + ":00 / 稼働 1:00 / レジ 0:30・品出し 0:30");
        const std::string page = ChartPageHtml(chart, totals, "配置図");
        const std::vector<std::string> sections = Sections(page);
        if (c.sheets > 0) {
            EXPECT_EQ(sections.size(), c.sheets);
        } else {
            EXPECT_GT(sections.size(), 1u);
        }
        const std::vector<std::string> zooms = Matches(page, zoom);
        ASSERT_EQ(zooms.size(), 1u);
        EXPECT_GE(std::stoi(zooms[0]), 67);
        EXPECT_LE(std::stoi(zooms[0]), 100);
        std::vector<std::vector<int>> seen(c.workers, std::vector<int>(c.slots, 0));
        std::set<std::string> widths;
        size_t most = 0, fewest = SIZE_MAX;
        for (const std::string& section : sections) {
            EXPECT_NE(section.find("<h1>配置図</h1>"), std::string::npos);
            EXPECT_NE(section.find("<i class=\"t0\"></i>レジ</span>"), std::string::npos);
            EXPECT_NE(section.find("勤務・稼働・空き・休憩・作業別"), std::string::npos);
            for (const std::string& width : Matches(section, slotColumn))
                widths.insert(width);
            const std::vector<std::string> labels = Matches(section, label);
            most = std::max(most, labels.size());
            fewest = std::min(fewest, labels.size());
            for (const std::string& worker : Matches(section, name)) {
                const uint32_t w = std::stoul(worker.substr(std::string("作業者").size()));
                ASSERT_LT(w, c.workers);
                EXPECT_NE(section.find("<span>勤務 " + std::to_string(w) + ":00 /</span>"), std::string::npos);
                for (const std::string& slot : labels) {
                    const uint32_t j = std::stoul(slot) * 2 + (slot.find(":30") != std::string::npos ? 1 : 0);
                    ASSERT_LT(j, c.slots);
                    ++seen[w][j];
                }
            }
        }
        for (uint32_t w = 0; w < c.workers; ++w) {
            for (uint32_t j = 0; j < c.slots; ++j)
                ASSERT_EQ(seen[w][j], 1) << "worker " << w << " slot " << j;
        }
        EXPECT_EQ(widths.size(), 1u) << "slots of different widths";
        EXPECT_LE(most - fewest, 1u) << "sheets of unequal length";
    }
}
