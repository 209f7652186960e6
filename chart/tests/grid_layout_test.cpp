#include "chart/grid_layout.h"

#include <gtest/gtest.h>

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
