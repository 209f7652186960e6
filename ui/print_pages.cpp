/*
 * Prints the day chart, the result table and the workers' cards, each through a PrintDocument made
 * for that one job. The document comes first because it sets the units in which the text is then
 * measured. The chart and the table go through LayOutOnPaper, which yields the scale, the cell
 * width and the rows and columns of each page, and their painters draw one such page per callback.
 * The cards are not scaled: their heights are worked out beforehand, PlaceCards gives each a page
 * and a position, and the callback draws those of its page.
 */
#include "ui/print_pages.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "chart/grid_layout.h"
#include "chart/texts.h"
#include "chart/titles.h"
#include "chart/worker_sheets.h"
#include "core/local_date.h"
#include "ui/chart_painter.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"
#include "ui/print_document.h"
#include "ui/table_painter.h"
#include "ui/texts.h"

namespace {

// At this height kLeastPercent is 810 / 11 = 73, rounded up from 72.7, so that the smallest text
// still measures 8.03 units.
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
    // Selected before Measure and TextWidth, which measure in the font that the pages are drawn
    // with.
    const SelectedObject selected(printer, font.get());
    const ChartPainter painter(chart, totals);
    ChartLook look = painter.Measure(printer);
    // The longest time label sets the least slot width, but never below kNarrowestSlot: a label of
    // 27 units needs 33, one of 20 still gets 30.
    int narrowest = kNarrowestSlot;
    for (const std::string& slot : chart.slots)
        narrowest = std::max(narrowest, TextWidth(printer, slot) + kPadding);
    // A copy for the layout alone. Its heading takes in CellTop() and openHeight, so that their
    // height is set aside on every page, while the frame that the painter uses keeps its own
    // heading.
    GridFrame frame = look.frame;
    frame.cellWidth = narrowest;
    frame.headingHeight = look.CellTop() + look.openHeight;
    const SIZE body = document.Body();
    const PaperLayout layout =
        LayOutOnPaper(frame, chart.Workers(), chart.Slots(), body.cx, body.cy, kLeastPercent, kLeastFigures);
    // Only the two widths that the layout may change go back into the look; the percentage takes
    // care of the rest.
    look.frame.cellWidth = layout.cellWidth;
    look.frame.rightWidth = layout.rightWidth;
    document.SetScale(layout.percent);
    return document.Print(layout.pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        // Print selects its own fonts around the callback, so each page selects the body's font
        // for itself.
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, look, area, layout.pages[page].rows, layout.pages[page].columns, {0, 0});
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
    GridFrame frame = painter.Measure(printer);
    const SIZE body = document.Body();
    // Column 0 holds the time labels and is no worker. The test keeps an unsigned 0 - 1 from
    // wrapping round for a table without columns.
    const uint32_t workers = table.Columns() > 0 ? table.Columns() - 1 : 0;
    // The last argument is 0 because the table has no figures beside its cells that could be cut
    // down.
    const PaperLayout layout = LayOutOnPaper(frame, table.Rows(), workers, body.cx, body.cy, kLeastPercent, 0);
    frame.cellWidth = layout.cellWidth;
    document.SetScale(layout.percent);
    return document.Print(layout.pages.size(), [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        painter.Paint(dc, frame, area, layout.pages[page].rows, layout.pages[page].columns);
    });
}

namespace {

constexpr int kCardLine = 18;
constexpr int kCardNameHeight = 24;
constexpr int kCardPadding = 8;
constexpr int kNarrowestCard = 340;
constexpr int kCardNameFont = 15;
constexpr int kCardTimesWidth = 96;

// Lines of a card: its name, the heading, the stretches and three for the figures, which may wrap.
int CardHeight(const WorkerSheet& sheet) {
    // The 4 stands for the heading and the three lines of figures. A card of three stretches takes
    // 16 + 24 + 18 * 7 = 166 units. PaintCard has to advance by the same constants, or its text
    // and this height part company.
    return 2 * kCardPadding + kCardNameHeight + kCardLine * static_cast<int>(sheet.lines.size() + 4);
}

void DashedFrame(HDC dc, const RECT& box) {
    const UniqueGdiObject pen(::CreatePen(PS_DOT, 1, RGB(0x80, 0x80, 0x80)));
    const SelectedObject selectedPen(dc, pen.get());
    // The null brush leaves the inside of the rectangle undrawn.
    const SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void PaintCard(HDC dc,
               const RECT& box,
               const DayChart& chart,
               const WorkerSheet& sheet,
               const std::string& heading,
               const std::string& totals,
               HFONT nameFont) {
    DashedFrame(dc, box);
    const int left = box.left + kCardPadding;
    const int right = box.right - kCardPadding;
    // Moves down line by line; each block below starts where the one before it ended.
    int top = box.top + kCardPadding;
    {
        const SelectedObject selected(dc, nameFont);
        Label(dc, {left, top, right, top + kCardNameHeight}, chart.workers[sheet.worker], false);
    }
    top += kCardNameHeight;
    Label(dc, {left, top, right, top + kCardLine}, heading, false);
    top += kCardLine;
    for (const SheetLine& line : sheet.lines) {
        Label(dc, {left, top, left + kCardTimesWidth, top + kCardLine}, SheetTimes(line), false);
        Label(dc, {left + kCardTimesWidth, top, right, top + kCardLine}, line.what, false);
        // A pale line one unit high along the bottom of the row, drawn after both labels so that
        // their text does not cover it.
        const RECT rule = {left, top + kCardLine - 1, right, top + kCardLine};
        Fill(dc, rule, RGB(0xE0, 0xE0, 0xE0));
        top += kCardLine;
    }
    // The figures wrap at their spaces only, so that no amount is parted from its name.
    std::string shown;
    size_t start = 0;
    // Draws the line gathered so far and moves down, even when there is nothing to draw.
    const auto flush = [&] {
        if (!shown.empty())
            Label(dc, {left, top, right, top + kCardLine}, shown, false);
        top += kCardLine;
        shown.clear();
    };
    while (start < totals.size()) {
        size_t end = totals.find(' ', start);
        if (end == std::string::npos)
            end = totals.size();
        const std::string_view word(totals.data() + start, end - start);
        std::string longer = shown.empty() ? std::string(word) : shown + " " + std::string(word);
        // The line breaks before the word that would overflow it. In a card 373 units wide, 357
        // remain between the paddings, so text of up to 351 units stays on one line. A word too
        // long by itself is not broken: it gets a line of its own, where Label cuts it.
        if (!shown.empty() && TextWidth(dc, longer) + kPadding > right - left) {
            flush();
            longer = std::string(word);
        }
        shown = std::move(longer);
        start = end + 1;
    }
    // The loop flushes only when a further word does not fit, so the last line is still waiting
    // here.
    flush();
}

}  // namespace

bool PrintWorkerSheets(HDC printer,
                       const DayChart& chart,
                       const std::vector<std::string>& totals,
                       const std::string& title,
                       const std::string& heading) {
    PrintDocument document(printer, title);
    const UniqueGdiObject font(CreateChartFont(kFontHeight));
    const UniqueGdiObject nameFont(CreateChartFont(kCardNameFont));
    const std::vector<WorkerSheet> sheets = WorkerSheets(chart);
    const SIZE body = document.Body();
    // A body 746 units wide holds 746 / 340 = 2 columns, and each card is then widened to 373. A
    // body narrower than one card still gets one column, which also keeps the division below from
    // dividing by zero.
    const uint32_t columns = static_cast<uint32_t>(std::max<LONG>(1, body.cx / kNarrowestCard));
    const int cardWidth = static_cast<int>(body.cx / static_cast<LONG>(columns));
    std::vector<int> heights;
    heights.reserve(sheets.size());
    for (const WorkerSheet& sheet : sheets)
        heights.push_back(CardHeight(sheet));
    const std::vector<CardPlace> places = PlaceCards(heights, columns, body.cy);
    // Relies on the last card lying on the last page. Without cards, one page still comes out,
    // with its title and number.
    const size_t pages = places.empty() ? 1 : places.back().page + 1;
    // Carried from one page to the next by the callback, which works only because Print asks for
    // the pages once each and in ascending order. Places, heights and sheets share this index.
    size_t next = 0;
    return document.Print(pages, [&](HDC dc, const RECT& area, size_t page) {
        const SelectedObject pageFont(dc, font.get());
        ::SetTextColor(dc, kBlack);
        for (; next < places.size() && places[next].page == page; ++next) {
            const int left = area.left + static_cast<int>(places[next].column) * cardWidth;
            const int top = area.top + places[next].top;
            const RECT box = {left, top, left + cardWidth, std::min<int>(top + heights[next], area.bottom)};
            const WorkerSheet& sheet = sheets[next];
            // A worker without an entry in the totals gets a card without figures.
            PaintCard(dc, box, chart, sheet, heading, sheet.worker < totals.size() ? totals[sheet.worker] : "",
                      static_cast<HFONT>(nameFont.get()));
        }
    });
}
