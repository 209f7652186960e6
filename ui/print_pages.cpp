#include "ui/print_pages.h"

#include "chart/grid_layout.h"
#include "chart/texts.h"
#include "ui/chart_painter.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"
#include "ui/print_document.h"
#include "ui/table_painter.h"
#include "ui/texts.h"

namespace {

constexpr int kFontHeight = 11;
// On paper a slot may be narrower than on screen, down to where its time label still shows.
constexpr int kNarrowestSlot = 30;
// The figures may be cut down to this, so that a whole day fits across the sheet: its hours at work and
// worked stay legible.
constexpr int kLeastFigures = 160;

}  // namespace

std::string PrintTitle(const char* what, const std::string& folderName) {
    return std::string(what) + chart_texts::kTitleApart + folderName + chart_texts::kTitleApart + ui_texts::kPrintedOn +
           PrintDate();
}

bool PrintDayChart(HDC printer,
                   const DayChart& chart,
                   const std::vector<std::string>& totals,
                   const std::string& title) {
    PrintDocument document(printer, title);
    const UniqueGdiObject font(CreateChartFont(kFontHeight));
    const SelectedObject selected(printer, font.get());
    const ChartPainter painter(chart, totals);
    ChartLook look = painter.Measure(printer);
    const SIZE body = document.Body();
    look.frame.rightWidth = FitRightWidth(look.frame, body.cx, chart.Slots(), kNarrowestSlot, kLeastFigures);
    look.frame.cellWidth = FitCellSize(body.cx - look.frame.labelWidth - look.frame.rightWidth, chart.Slots(),
                                       kNarrowestSlot, look.frame.cellWidth);
    const std::vector<GridPage> pages =
        PageGrid(look.frame, chart.Workers(), chart.Slots(), body.cx, body.cy - look.legendHeight - look.openHeight);
    return document.Print(pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, look, area, pages[page].rows, pages[page].columns, {0, 0});
    });
}

bool PrintResultTable(HDC printer,
                      TableView table,
                      const IntMatrix& codes,
                      const std::string& title,
                      const IntMatrix* marks) {
    PrintDocument document(printer, title);
    const UniqueGdiObject font(CreateChartFont(kFontHeight));
    const SelectedObject selected(printer, font.get());
    const TablePainter painter(table, codes, marks);
    const GridFrame frame = painter.Measure(printer);
    const SIZE body = document.Body();
    const uint32_t workers = table.Columns() > 0 ? table.Columns() - 1 : 0;
    const std::vector<GridPage> pages = PageGrid(frame, table.Rows(), workers, body.cx, body.cy);
    return document.Print(pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, frame, area, pages[page].rows, pages[page].columns);
    });
}
