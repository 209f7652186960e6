#pragma once

#include <cstdint>
#include <vector>

// Cells [first, end) of one axis.
struct CellSpan {
    uint32_t first = 0;
    uint32_t end = 0;

    uint32_t Count() const { return end - first; }
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// A grid of equal cells framed by a label column on the left, a heading row on top and an optional
// figures column on the right; the chart (workers x slots) and the printed result (slots x workers)
// both have this shape. All sizes in the same device units.
struct GridFrame {
    int labelWidth = 0;
    int headingHeight = 0;
    int rightWidth = 0;
    int cellWidth = 1;
    int cellHeight = 1;
};

// The cells of `count`, each `size` long, that a view of `extent` scrolled by `offset` shows, partly
// shown ones included.
CellSpan VisibleSpan(int64_t offset, int64_t extent, int size, uint32_t count);

// The widest cell, between `narrowest` and `widest`, with which `count` cells fit into `room`; when
// even the narrowest do not, the narrowest (the grid then takes several pages across).
int FitCellSize(int64_t room, uint32_t count, int narrowest, int widest);

// The figures column's width on a page `pageWidth` wide: `frame.rightWidth`, or less, down to `least`, so
// that `count` columns of `narrowest` fit across one page beside the labels; cut figures are the lesser
// loss than a day split across sheets.
int FitRightWidth(const GridFrame& frame, int64_t pageWidth, uint32_t count, int narrowest, int least);

// One printed page: the cells it holds. Its frame (labels, headings, figures) is repeated on every page.
struct GridPage {
    CellSpan rows;
    CellSpan columns;
    uint32_t number = 0;  // from 1

    friend bool operator==(const GridPage&, const GridPage&) = default;
};

// The pages of a grid of rows x columns on pages whose printable part, without title and footer, is
// pageWidth x pageHeight: across first, then down. A grid without rows or columns still has one page.
std::vector<GridPage> PageGrid(const GridFrame& frame, uint32_t rows, uint32_t columns, int pageWidth, int pageHeight);

// A grid laid out on paper as a person would: the whole width of the columns across one page whenever
// they fit at a legible scale, else split into bands of about equal length; the rows likewise. The
// drawing is scaled by `percent` of its measured size; the cells widened to fill the sheet's width.
struct PaperLayout {
    int percent = 100;  // of the measured size; the drawing's units then make room / percent * 100
    int cellWidth = 1;  // in the drawing's units
    int rightWidth = 0;
    std::vector<GridPage> pages;  // across first, then down
};

// `frame` as measured at full size, its cellWidth the narrowest legible cell, its headingHeight all that
// each page repeats above and below the rows; the figures may give way down to `leastRight`, the scale
// down to `leastPercent`. The fewest pages win, then the fewest bands across, then the larger scale.
PaperLayout LayOutOnPaper(const GridFrame& frame,
                          uint32_t rows,
                          uint32_t columns,
                          int pageWidth,
                          int pageHeight,
                          int leastPercent,
                          int leastRight);

// `count` cells in `bands` consecutive spans whose lengths differ by one at most, the longer first.
std::vector<CellSpan> EvenBands(uint32_t count, uint32_t bands);
