/*
 * Works out which cells of a grid are visible, how large they are and how they fall on pages, from
 * the arguments alone. Spans are half-open, with `end` one past the last cell. PageGrid fills each
 * page before starting the next, while LayOutOnPaper first searches for the scale that needs the
 * fewest sheets, counting with BandsFor, and then has EvenBands share the cells out evenly.
 */
#include "chart/grid_layout.h"

#include <algorithm>
#include <cstdint>

CellSpan VisibleSpan(int64_t offset, int64_t extent, int size, uint32_t count) {
    if (size <= 0 || extent <= 0 || count == 0)
        return {};
    const int64_t start = std::max<int64_t>(offset, 0);
    const int64_t first = std::min<int64_t>(start / size, count);
    // Rounded up so that a partly visible last cell is included: offset 50, extent 100 and size 20
    // give cells 2 up to, not including, 8. An offset past the grid gives an empty span at
    // `count`.
    const int64_t end = std::min<int64_t>((start + extent + size - 1) / size, count);
    return {static_cast<uint32_t>(first), static_cast<uint32_t>(std::max(first, end))};
}

int FitCellSize(int64_t room, uint32_t count, int narrowest, int widest) {
    if (count == 0)
        return widest;
    const int64_t fitting = room / count;
    // The upper bound is raised to `narrowest` because std::clamp needs ordered bounds. A room of
    // 1000 for 30 cells gives 33; with a narrowest of 36 the cells take 1080 and overrun the room.
    return static_cast<int>(std::clamp<int64_t>(fitting, narrowest, std::max(narrowest, widest)));
}

int FitRightWidth(const GridFrame& frame, int64_t pageWidth, uint32_t count, int narrowest, int least) {
    // The columns are served first and the right column gets the rest: 1000 less a label of 100
    // and 24 columns of 30 leaves 180, then held between the floor and its full width.
    const int64_t left = pageWidth - frame.labelWidth - int64_t{count} * narrowest;
    const int64_t floor = std::min(least, frame.rightWidth);
    return static_cast<int>(std::clamp<int64_t>(left, floor, frame.rightWidth));
}

namespace {

// Page bands along one axis: as many whole cells as fit, at least one per page.
std::vector<CellSpan> Bands(uint32_t count, int64_t room, int size) {
    const uint32_t perPage = static_cast<uint32_t>(std::max<int64_t>(1, room / std::max(size, 1)));
    std::vector<CellSpan> bands;
    // The step is cut to the cells left, so `first` ends exactly at `count`: 10 cells at 4 per
    // page give 0-4, 4-8 and 8-10.
    for (uint32_t first = 0; first < count; first += std::min(perPage, count - first))
        bands.push_back({first, first + std::min(perPage, count - first)});
    // One empty band keeps a page for the headings when there are no cells.
    if (bands.empty())
        bands.push_back({});
    return bands;
}

}  // namespace

std::vector<GridPage> PageGrid(const GridFrame& frame, uint32_t rows, uint32_t columns, int pageWidth, int pageHeight) {
    const std::vector<CellSpan> across =
        Bands(columns, int64_t{pageWidth} - frame.labelWidth - frame.rightWidth, frame.cellWidth);
    const std::vector<CellSpan> down = Bands(rows, int64_t{pageHeight} - frame.headingHeight, frame.cellHeight);
    std::vector<GridPage> pages;
    // Pages run across all columns before moving down, numbered from 1.
    for (const CellSpan& band : down) {
        for (const CellSpan& columnsBand : across)
            pages.push_back({band, columnsBand, static_cast<uint32_t>(pages.size() + 1)});
    }
    return pages;
}

std::vector<CellSpan> EvenBands(uint32_t count, uint32_t bands) {
    bands = std::clamp<uint32_t>(bands, 1, std::max<uint32_t>(count, 1));
    std::vector<CellSpan> spans;
    spans.reserve(bands);
    uint32_t first = 0;
    for (uint32_t b = 0; b < bands; ++b) {
        // The remainder goes to the leading bands: 10 cells in 4 bands are 3, 3, 2, 2.
        // LayOutOnPaper relies on the first being the widest.
        const uint32_t length = count / bands + (b < count % bands ? 1 : 0);
        spans.push_back({first, first + length});
        first += length;
    }
    return spans;
}

namespace {

// How many of `size` fit in `room`, at least one so that printing ends; and the bands `count` needs.
uint32_t BandsFor(uint32_t count, int64_t room, int size) {
    const int64_t perPage = std::max<int64_t>(1, room / std::max(size, 1));
    return static_cast<uint32_t>(std::max<int64_t>(1, (int64_t{count} + perPage - 1) / perPage));
}

int64_t Scaled(int length, int percent) {
    // Smaller drawing makes the sheet hold more: 1040 at 67 percent has room for 1552 units.
    return int64_t{length} * 100 / percent;
}

}  // namespace

PaperLayout LayOutOnPaper(const GridFrame& frame,
                          uint32_t rows,
                          uint32_t columns,
                          int pageWidth,
                          int pageHeight,
                          int leastPercent,
                          int leastRight) {
    // Keeps the scale from dividing by zero and makes sure that 100 percent is tried.
    leastPercent = std::clamp(leastPercent, 1, 100);
    PaperLayout layout;
    // The figures give way only as far as the columns need at the smallest scale.
    layout.rightWidth =
        FitRightWidth(frame, Scaled(pageWidth, leastPercent), columns, std::max(frame.cellWidth, 1), leastRight);
    uint64_t fewest = UINT64_MAX;
    uint32_t across = 1, down = 1;
    for (int percent = 100; percent >= leastPercent; --percent) {
        const uint32_t bandsAcross =
            BandsFor(columns, Scaled(pageWidth, percent) - frame.labelWidth - layout.rightWidth, frame.cellWidth);
        const uint32_t bandsDown = BandsFor(rows, Scaled(pageHeight, percent) - frame.headingHeight, frame.cellHeight);
        const uint64_t pages = uint64_t{bandsAcross} * bandsDown;
        // Going down from 100, a tie keeps the larger scale unless the smaller one needs fewer
        // bands across: one across by two down replaces two across by one down.
        if (pages < fewest || (pages == fewest && bandsAcross < across)) {
            fewest = pages;
            across = bandsAcross;
            down = bandsDown;
            layout.percent = percent;
        }
    }
    const std::vector<CellSpan> columnBands = EvenBands(columns, across);
    const std::vector<CellSpan> rowBands = EvenBands(rows, down);
    const int64_t room = Scaled(pageWidth, layout.percent) - frame.labelWidth - layout.rightWidth;
    const uint32_t widest = std::max<uint32_t>(columnBands.front().Count(), 1);
    // Width left over at the chosen scale widens the columns, alike on every sheet: a room of 1000
    // and a widest band of 12 give 83.
    layout.cellWidth = static_cast<int>(std::max<int64_t>(frame.cellWidth, room / widest));
    for (const CellSpan& rowBand : rowBands) {
        for (const CellSpan& columnBand : columnBands)
            layout.pages.push_back({rowBand, columnBand, static_cast<uint32_t>(layout.pages.size() + 1)});
    }
    return layout;
}
