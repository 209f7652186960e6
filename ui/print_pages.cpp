#include "ui/print_pages.h"

#include <algorithm>

#include "chart/grid_layout.h"
#include "chart/texts.h"
#include "chart/titles.h"
#include "core/local_date.h"
#include "ui/chart_painter.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"
#include "ui/print_document.h"
#include "ui/table_painter.h"
#include "ui/texts.h"

namespace {

constexpr int kFontHeight = 11;
// The drawing may be made smaller for a day to fit, down to text of 6 points (8 units of 1/96 inch).
constexpr int kLeastPercent = (8 * 100 + kFontHeight - 1) / kFontHeight;
// On paper a slot may be narrower than on screen, down to where its time label still shows.
constexpr int kNarrowestSlot = 30;
// The figures may be cut down to this, so that a whole day fits across the sheet: its hours at work and
// worked stay legible.
constexpr int kLeastFigures = 160;

}  // namespace

std::string PrintTitle(const char* what, PlanMode mode, const std::string& folderName) {
    return DatedTitle(ModeTitle(what, mode), folderName, std::string(ui_texts::kPrintedOn) + LocalDateText());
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
    int narrowest = kNarrowestSlot;
    for (const std::string& slot : chart.slots)
        narrowest = std::max(narrowest, TextWidth(printer, slot) + kPadding);
    GridFrame frame = look.frame;
    frame.cellWidth = narrowest;
    frame.headingHeight = look.CellTop() + look.openHeight;
    const SIZE body = document.Body();
    const PaperLayout layout =
        LayOutOnPaper(frame, chart.Workers(), chart.Slots(), body.cx, body.cy, kLeastPercent, kLeastFigures);
    look.frame.cellWidth = layout.cellWidth;
    look.frame.rightWidth = layout.rightWidth;
    document.SetScale(layout.percent);
    return document.Print(layout.pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, look, area, layout.pages[page].rows, layout.pages[page].columns, {0, 0});
    });
}

bool PrintResultTable(HDC printer, TableView table, const IntMatrix& codes, const std::string& title) {
    PrintDocument document(printer, title);
    const UniqueGdiObject font(CreateChartFont(kFontHeight));
    const SelectedObject selected(printer, font.get());
    const TablePainter painter(table, codes);
    GridFrame frame = painter.Measure(printer);
    const SIZE body = document.Body();
    const uint32_t workers = table.Columns() > 0 ? table.Columns() - 1 : 0;
    const PaperLayout layout = LayOutOnPaper(frame, table.Rows(), workers, body.cx, body.cy, kLeastPercent, 0);
    frame.cellWidth = layout.cellWidth;
    document.SetScale(layout.percent);
    return document.Print(layout.pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, frame, area, layout.pages[page].rows, layout.pages[page].columns);
    });
}
