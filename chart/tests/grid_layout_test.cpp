#include "chart/grid_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

TEST(VisibleSpan, TheCellsAViewShowsPartlyShownOnesIncluded) {
    const struct {
        int64_t offset, extent;
        int size;
        uint32_t count;
        CellSpan expected;
    } cases[] = {
        {0, 100, 10, 50, {0, 10}},              // exactly ten cells
        {5, 100, 10, 50, {0, 11}},              // a half cell at each edge
        {480, 100, 10, 50, {48, 50}},           // the end of the grid
        {600, 100, 10, 50, {50, 50}},           // past the end: nothing
        {-20, 30, 10, 50, {0, 3}},              // a negative offset counts from 0
        {0, 0, 10, 50, {0, 0}},                 // an empty view
        {0, 100, 10, 0, {0, 0}},                // an empty grid
        {79000, 1200, 40, 2000, {1975, 2000}},  // far right in a wide day
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleSpan(c.offset, c.extent, c.size, c.count), c.expected) << c.offset << " " << c.extent;
}

TEST(FitCellSize, WidestThatFitsBetweenTheBounds) {
    EXPECT_EQ(FitCellSize(900, 18, 20, 80), 50);
    EXPECT_EQ(FitCellSize(900, 5, 20, 80), 80);
    EXPECT_EQ(FitCellSize(900, 2000, 20, 80), 20);
    EXPECT_EQ(FitCellSize(900, 0, 20, 80), 80);
}

TEST(FitRightWidth, TheFiguresGiveWayDownToTheLeastForTheColumnsToFitAcross) {
    // Labels 100 wide, figures 400 wide, on a page 1000 wide.
    const GridFrame frame{100, 30, 400, 40, 20};
    const struct {
        uint32_t count;
        int least, expected;
    } cases[] = {
        {10, 150, 400},  // 10 x 30 beside both: the figures keep their width
        {20, 150, 300},  // 20 x 30 leave 300
        {26, 150, 150},  // 26 x 30 would leave 120: never below the least
        {40, 150, 150},  // the columns take several pages anyway
        {26, 500, 400},  // a least above the figures' own width gives them their own
        {0, 150, 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRightWidth(frame, 1000, c.count, 30, c.least), c.expected) << c.count << " " << c.least;
}

TEST(PageGrid, PagesGoAcrossThenDownEachWithWholeCells) {
    const GridFrame frame{100, 30, 50, 20, 10};
    // 250 - 100 - 50 leaves 100: five columns across; 130 - 30 leaves 100: ten rows down.
    const std::vector<GridPage> pages = PageGrid(frame, 25, 12, 250, 130);
    EXPECT_EQ(pages, (std::vector<GridPage>{
                         {{0, 10}, {0, 5}, 1},
                         {{0, 10}, {5, 10}, 2},
                         {{0, 10}, {10, 12}, 3},
                         {{10, 20}, {0, 5}, 4},
                         {{10, 20}, {5, 10}, 5},
                         {{10, 20}, {10, 12}, 6},
                         {{20, 25}, {0, 5}, 7},
                         {{20, 25}, {5, 10}, 8},
                         {{20, 25}, {10, 12}, 9},
                     }));
}

TEST(PageGrid, EdgeCases) {
    const GridFrame frame{100, 30, 0, 20, 10};
    // Everything on one page.
    EXPECT_EQ(PageGrid(frame, 12, 18, 100 + 18 * 20, 30 + 12 * 10), (std::vector<GridPage>{{{0, 12}, {0, 18}, 1}}));
    // A page too small for even one cell still takes one per page, so printing ends.
    EXPECT_EQ(PageGrid(frame, 2, 1, 50, 20).size(), 2u);
    // An empty grid prints one page with its frame.
    EXPECT_EQ(PageGrid(frame, 0, 0, 500, 500), (std::vector<GridPage>{{{0, 0}, {0, 0}, 1}}));
}

namespace {

// The spans of one axis that the pages hold, each once, in page order.
std::vector<CellSpan> DistinctSpans(const std::vector<GridPage>& pages, CellSpan GridPage::*axis) {
    std::vector<CellSpan> spans;
    for (const GridPage& page : pages) {
        if (std::find(spans.begin(), spans.end(), page.*axis) == spans.end())
            spans.push_back(page.*axis);
    }
    return spans;
}

int64_t AtScale(int length, int percent) {
    return int64_t{length} * 100 / percent;
}

}  // namespace

TEST(EvenBands, SplitIntoSpansOfAboutEqualLength) {
    EXPECT_EQ(EvenBands(26, 2), (std::vector<CellSpan>{{0, 13}, {13, 26}}));
    EXPECT_EQ(EvenBands(26, 3), (std::vector<CellSpan>{{0, 9}, {9, 18}, {18, 26}}));
    EXPECT_EQ(EvenBands(3, 5), (std::vector<CellSpan>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(EvenBands(0, 4), (std::vector<CellSpan>{{0, 0}}));
    EXPECT_EQ(EvenBands(10, 0), (std::vector<CellSpan>{{0, 10}}));
}

// Workers x slots of a chart on several sheets: every cell on exactly one page, bands of about equal
// length that fit the page, the sheet's width used, never below the legible scale, and the whole day
// across one page whenever it fits.
TEST(LayOutOnPaper, EveryCellOnOnePageInBandsOfAboutEqualLength) {
    // Names 80 wide, legend, axis and open row 64 tall, figures 300 that may give way to 160; a slot
    // needs 30 at full size, a row 20.
    const GridFrame frame{80, 64, 300, 30, 20};
    constexpr int kLeast = 73;
    const struct {
        const char* paper;
        int width, height;
    } papers[] = {{"A4 landscape", 1075, 650}, {"A4 portrait", 650, 1075}, {"A3 landscape", 1540, 1075}};
    const struct {
        uint32_t workers, slots;
    } days[] = {{1, 1}, {0, 0}, {1, 2000}, {300, 1}, {40, 26}, {7, 100}, {100, 7}, {55, 48}, {300, 2000}};
    for (const auto& paper : papers) {
        for (const auto& day : days) {
            SCOPED_TRACE(std::string(paper.paper) + " " + std::to_string(day.workers) + " x " +
                         std::to_string(day.slots));
            const PaperLayout layout =
                LayOutOnPaper(frame, day.workers, day.slots, paper.width, paper.height, kLeast, 160);
            ASSERT_FALSE(layout.pages.empty());
            EXPECT_GE(layout.percent, kLeast);
            EXPECT_LE(layout.percent, 100);
            const std::vector<CellSpan> across = DistinctSpans(layout.pages, &GridPage::columns);
            const std::vector<CellSpan> down = DistinctSpans(layout.pages, &GridPage::rows);
            // Across first, then down, numbered from 1: every cell on exactly one page.
            ASSERT_EQ(layout.pages.size(), across.size() * down.size());
            for (size_t i = 0; i < layout.pages.size(); ++i) {
                EXPECT_EQ(layout.pages[i].number, i + 1);
                EXPECT_EQ(layout.pages[i].columns, across[i % across.size()]);
                EXPECT_EQ(layout.pages[i].rows, down[i / across.size()]);
            }
            for (const auto& [spans, count] : {std::pair{across, day.slots}, std::pair{down, day.workers}}) {
                uint32_t next = 0, longest = 0, shortest = UINT32_MAX;
                for (const CellSpan& span : spans) {
                    EXPECT_EQ(span.first, next);
                    next = span.end;
                    longest = std::max(longest, span.Count());
                    shortest = std::min(shortest, span.Count());
                }
                EXPECT_EQ(next, count);
                EXPECT_LE(longest - shortest, 1u) << "bands of unequal length";
            }
            const int64_t width = AtScale(paper.width, layout.percent);
            const int64_t height = AtScale(paper.height, layout.percent);
            const uint32_t widest = across.front().Count();
            const int64_t used = frame.labelWidth + layout.rightWidth + int64_t{widest} * layout.cellWidth;
            EXPECT_GE(layout.cellWidth, frame.cellWidth);
            EXPECT_GE(layout.rightWidth, 160);
            if (widest > 0 && (widest > 1 || used <= width)) {
                EXPECT_LE(used, width);
                EXPECT_LT(width - used, std::max<int64_t>(widest, 1)) << "the sheet's width is not used";
            }
            if (down.front().Count() > 1) {
                EXPECT_LE(frame.headingHeight + int64_t{down.front().Count()} * frame.cellHeight, height);
            }
            // A day whose slots all fit across at the legible scale is never split by time.
            if (frame.labelWidth + 160 + int64_t{day.slots} * frame.cellWidth <= AtScale(paper.width, kLeast)) {
                EXPECT_EQ(across.size(), 1u);
            }
            // No page could be spared at any scale down to the legible one.
            for (int percent = 100; percent >= kLeast; --percent) {
                const auto bands = [](uint32_t count, int64_t room, int size) {
                    const int64_t fit = std::max<int64_t>(1, room / size);
                    return std::max<int64_t>(1, (count + fit - 1) / fit);
                };
                const int64_t pages =
                    bands(day.slots, AtScale(paper.width, percent) - frame.labelWidth - layout.rightWidth,
                          frame.cellWidth) *
                    bands(day.workers, AtScale(paper.height, percent) - frame.headingHeight, frame.cellHeight);
                EXPECT_GE(pages, static_cast<int64_t>(layout.pages.size())) << percent << "%";
            }
        }
    }
}

TEST(LayOutOnPaper, TheStoreDayTakesOneSheetAndAWideDayBandsOfEqualLength) {
    const GridFrame frame{80, 64, 300, 30, 20};
    // 40 workers over 26 slots: one A4 landscape sheet, a little smaller than measured.
    const PaperLayout store = LayOutOnPaper(frame, 40, 26, 1075, 650, 73, 160);
    EXPECT_EQ(store.pages, (std::vector<GridPage>{{{0, 40}, {0, 26}, 1}}));
    EXPECT_LT(store.percent, 100);
    // 30 slots of 30 fit at full size beside names and cut figures only down to 160.
    const PaperLayout few = LayOutOnPaper(frame, 10, 20, 1075, 650, 73, 160);
    EXPECT_EQ(few.percent, 100);
    EXPECT_EQ(few.rightWidth, 300);
    EXPECT_EQ(few.cellWidth, (1075 - 80 - 300) / 20);
    // 60 slots do not fit at 73 %: two bands of 30, never 52 and 8.
    const PaperLayout wide = LayOutOnPaper(frame, 10, 60, 1075, 650, 73, 160);
    ASSERT_EQ(wide.pages.size(), 2u);
    EXPECT_EQ(wide.pages[0].columns, (CellSpan{0, 30}));
    EXPECT_EQ(wide.pages[1].columns, (CellSpan{30, 60}));
}
