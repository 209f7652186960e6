#include "chart/grid_layout.h"

#include <algorithm>

CellSpan VisibleSpan(int64_t offset, int64_t extent, int size, uint32_t count) {
    if (size <= 0 || extent <= 0 || count == 0)
        return {};
    const int64_t start = std::max<int64_t>(offset, 0);
    const int64_t first = std::min<int64_t>(start / size, count);
    const int64_t end = std::min<int64_t>((start + extent + size - 1) / size, count);
    return {static_cast<uint32_t>(first), static_cast<uint32_t>(std::max(first, end))};
}

int FitCellSize(int64_t room, uint32_t count, int narrowest, int widest) {
    if (count == 0)
        return widest;
    const int64_t fitting = room / count;
    return static_cast<int>(std::clamp<int64_t>(fitting, narrowest, std::max(narrowest, widest)));
}

int FitRightWidth(const GridFrame& frame, int64_t pageWidth, uint32_t count, int narrowest, int least) {
    const int64_t left = pageWidth - frame.labelWidth - int64_t{count} * narrowest;
    const int64_t floor = std::min(least, frame.rightWidth);
    return static_cast<int>(std::clamp<int64_t>(left, floor, frame.rightWidth));
}

namespace {

// Page bands along one axis: as many whole cells as fit, at least one per page.
std::vector<CellSpan> Bands(uint32_t count, int64_t room, int size) {
    const uint32_t perPage = static_cast<uint32_t>(std::max<int64_t>(1, room / std::max(size, 1)));
    std::vector<CellSpan> bands;
    for (uint32_t first = 0; first < count; first += std::min(perPage, count - first))
        bands.push_back({first, first + std::min(perPage, count - first)});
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
    for (const CellSpan& band : down) {
        for (const CellSpan& columnsBand : across)
            pages.push_back({band, columnsBand, static_cast<uint32_t>(pages.size() + 1)});
    }
    return pages;
}
