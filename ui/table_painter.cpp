/*
 * Draws the result table as a grid of framed, coloured cells for one printed page at a time.
 * Measure finds the sizes from the text in the dc's current font; the caller may then change the
 * cell width to suit the paper and passes the frame to Paint with the page's rows and columns. The
 * same font must be selected for both, or the text no longer suits its cells. Rows and columns
 * count from 0 in the grid, whose column c is column c + 1 of the table, the codes and the marks.
 */
#include "ui/table_painter.h"

#include <algorithm>
#include <string>

#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "ui/painting.h"

namespace {

constexpr int kRowHeight = 18;
constexpr int kHeadingHeight = 20;
// A long task name is cut rather than let one column take the page.
constexpr int kWidestCell = 140;
constexpr COLORREF kLine = RGB(0xA0, 0xA0, 0xA0);

// The order matters: the fill covers the whole box, so the frame and the text have to follow it.
void Cell(HDC dc, const RECT& box, std::string_view text, COLORREF background) {
    Fill(dc, box, background);
    Frame(dc, box, kLine);
    Label(dc, box, text, false);
}

}  // namespace

TablePainter::TablePainter(TableView table, const IntMatrix& codes, const IntMatrix* marks)
    : m_table(table), m_codes(codes), m_marks(marks) {}

GridFrame TablePainter::Measure(HDC dc) const {
    GridFrame frame;
    int labels = 0;
    for (uint32_t r = 0; r < m_table.Rows(); ++r)
        labels = std::max(labels, TextWidth(dc, m_table.Cell(r, 0)));
    // One width serves all the columns, so the widest name or cell among them decides.
    int cells = 0;
    for (size_t c = 1; c < m_table.Header().size(); ++c)
        cells = std::max(cells, TextWidth(dc, m_table.Header()[c]));
    for (uint32_t r = 0; r < m_table.Rows(); ++r) {
        for (uint32_t c = 1; c < m_table.Columns(); ++c)
            cells = std::max(cells, TextWidth(dc, m_table.Cell(r, c)));
    }
    frame.labelWidth = labels + 2 * kPadding;
    frame.headingHeight = kHeadingHeight;
    // Text of 50 units gives a cell of 62; text of 135 would need 147 and is held to 140, where
    // Label cuts it.
    frame.cellWidth = std::min(kWidestCell, cells + 2 * kPadding);
    frame.cellHeight = kRowHeight;
    return frame;
}

// Only the top left corner of `area` is used and nothing is clipped to it, so the spans must
// already fit the page.
void TablePainter::Paint(HDC dc, const GridFrame& frame, const RECT& area, CellSpan rows, CellSpan columns) const {
    ::SetTextColor(dc, kBlack);
    // Takes a column of the table, labels included. A cell outside the codes, or whose code has no
    // colour, stays white.
    const auto background = [&](uint32_t row, uint32_t column) {
        if (row < m_codes.Rows() && column < m_codes.Columns()) {
            if (const auto colour = CodeColour(m_codes.At(row, column)))
                return ToColorRef(*colour);
        }
        return kWhite;
    };
    const int left = area.left;
    const int top = area.top;
    Cell(dc, {left, top, left + frame.labelWidth, top + frame.headingHeight},
         m_table.Header().empty() ? std::string_view() : std::string_view(m_table.Header()[0]), kWhite);
    for (uint32_t c = columns.first; c < columns.end; ++c) {
        // Counted from the page's first column, so each page starts again beside the labels: with
        // columns from 5 on, column 7 stands two cell widths in.
        const int x = left + frame.labelWidth + static_cast<int>(c - columns.first) * frame.cellWidth;
        const std::string_view name = c + 1 < m_table.Header().size() ? m_table.Header()[c + 1] : std::string_view();
        Cell(dc, {x, top, x + frame.cellWidth, top + frame.headingHeight}, name, RGB(0xF0, 0xF0, 0xF0));
    }
    for (uint32_t r = rows.first; r < rows.end; ++r) {
        const int y = top + frame.headingHeight + static_cast<int>(r - rows.first) * frame.cellHeight;
        Cell(dc, {left, y, left + frame.labelWidth, y + frame.cellHeight}, m_table.Cell(r, 0), background(r, 0));
        for (uint32_t c = columns.first; c < columns.end; ++c) {
            const int x = left + frame.labelWidth + static_cast<int>(c - columns.first) * frame.cellWidth;
            const RECT box = {x, y, x + frame.cellWidth, y + frame.cellHeight};
            Cell(dc, box, m_table.Cell(r, c + 1), background(r, c + 1));
            int32_t mark = 0;
            // Drawn after the cell, whose fill would otherwise cover it; at a row height of 18 the
            // mark is 9 units a side.
            if (m_marks && m_marks->GetAt(r, c + 1, mark) && mark != 0)
                PinMark(dc, box, frame.cellHeight / 2);
        }
    }
}
