#pragma once

#include <windows.h>

#include "chart/grid_layout.h"
#include "core/matrix.h"
#include "core/table.h"

// The result table on paper: the time labels on the left and the worker names on top of every page,
// the cells in the colours of the result window (one result cell code per cell, as m_cellCodes).
class TablePainter {
  public:
    // Column 0 of `table` labels the rows; the other columns are the grid. Both must outlive the painter.
    // A non-zero cell of `marks` (as wide and high as the table) is a pinned cell, marked in its corner.
    TablePainter(TableView table, const IntMatrix& codes, const IntMatrix* marks = nullptr);

    // Measures the labels, names and cells in dc's current font.
    GridFrame Measure(HDC dc) const;
    // Draws the rows and grid columns (table column c + 1) of one page into `area`.
    void Paint(HDC dc, const GridFrame& frame, const RECT& area, CellSpan rows, CellSpan columns) const;

  private:
    TableView m_table;
    const IntMatrix& m_codes;
    const IntMatrix* m_marks;
};
