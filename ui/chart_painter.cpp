/*
 * Draws a day chart into a device context: a legend, a time axis, one row per worker, a row of
 * open tasks, and fixed columns of names and figures. Measure comes first, with the final font
 * already selected in the context, and its ChartLook then goes to Paint, which works out the
 * shared edges and passes them to PaintLegend, PaintAxis, PaintOpenRow and PaintRow. The scrolled
 * parts are drawn inside a clipped strip, the fixed columns and dividing lines after them. Nothing
 * is cached between calls; the painter just holds references to the chart and the totals.
 */
#include "ui/chart_painter.h"

#include <algorithm>

#include "chart/chart_cells.h"
#include "chart/texts.h"
#include "engine/cell_codes.h"
#include "engine/cell_colours.h"
#include "engine/texts.h"
#include "ui/framework/handles.h"
#include "ui/painting.h"

namespace {

constexpr int kCellWidth = 44;
constexpr int kRowHeight = 20;
constexpr int kAxisHeight = 20;
constexpr int kLegendHeight = 24;
constexpr int kSwatch = 14;
// A very long name or figure is cut rather than let it push the cells off the page.
constexpr int kWidestLabel = 200;
constexpr int kWidestFigures = 420;
constexpr COLORREF kLine = RGB(0xB0, 0xB0, 0xB0);
constexpr COLORREF kHatch = RGB(0x90, 0x90, 0x90);

// Grey ground under dark diagonal lines: a break reads as one on paper without colour, too.
void Hatch(HDC dc, const RECT& box) {
    Fill(dc, box, ToColorRef(kBreakColour));
    static const UniqueGdiObject lines(::CreateHatchBrush(HS_BDIAGONAL, kHatch));  // one for the process
    // In the opaque mode a hatch brush also paints the gaps between its lines in the background
    // colour, which would cover the grey just filled. The old mode goes back afterwards because
    // text drawn later depends on it too.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::FillRect(dc, &box, static_cast<HBRUSH>(lines.get()));
    ::SetBkMode(dc, mode);
}

// The look alone picks the drawing; the code matters for tasks and shortages, where it gives the
// colour, and a code without a colour falls back to white.
void PaintCell(HDC dc, const RECT& box, CellLook look, int32_t code) {
    switch (look) {
        case CellLook::kOnBreak:
            Hatch(dc, box);
            break;
        case CellLook::kOutsideHours:
            Fill(dc, box, ToColorRef(kOutsideHoursColour));
            break;
        case CellLook::kTask:
        case CellLook::kShort:
            Fill(dc, box, ToColorRef(CodeColour(code).value_or(Rgb{0xFF, 0xFF, 0xFF})));
            break;
        case CellLook::kIdle:
            Fill(dc, box, kWhite);
            break;
    }
}

// A break's own text on plain grey amid the hatching, where it fits.
void BreakLabel(HDC dc, const RECT& bar, std::string_view text) {
    const int width = TextWidth(dc, text) + kPadding;
    if (text.empty() || width > bar.right - bar.left)
        return;
    // The patch is centred in the bar: with a bar from 0 to 44 and a padded width of 30 it runs
    // from 7 to 37. A text too wide for the bar has already been left out rather than cut.
    const int left = (bar.left + bar.right - width) / 2;
    const RECT ground = {left, bar.top + 2, left + width, bar.bottom - 2};
    Fill(dc, ground, ToColorRef(kBreakColour));
    Label(dc, bar, text, true);
}

}  // namespace

ChartPainter::ChartPainter(const DayChart& chart, const std::vector<std::string>& totals)
    : m_chart(chart), m_totals(totals) {}

// Text widths come from dc in its own units and stay unscaled, while the constants go through
// scaled(), so the font in dc must already suit the same dpi.
ChartLook ChartPainter::Measure(HDC dc, int dpi) const {
    const auto scaled = [dpi](int pixels) { return ScaledToDpi(pixels, dpi); };
    ChartLook look;
    int names = std::max(TextWidth(dc, chart_texts::kWorkerHeading), TextWidth(dc, engine_texts::kVacancy));
    for (const std::string& name : m_chart.workers)
        names = std::max(names, TextWidth(dc, name));
    int figures = 0;
    for (const std::string& text : m_totals)
        figures = std::max(figures, TextWidth(dc, text));
    int labels = 0;
    for (const std::string& slot : m_chart.slots)
        labels = std::max(labels, TextWidth(dc, slot));
    look.frame.labelWidth = std::min(scaled(kWidestLabel), names + 2 * scaled(kPadding));
    look.frame.rightWidth = std::min(scaled(kWidestFigures), figures + 2 * scaled(kPadding));
    look.frame.headingHeight = scaled(kAxisHeight);
    // A cell is widened for long slot texts but is not made narrower than 44 at 96 dpi; a padded
    // text of 60 gives cells of 60.
    look.frame.cellWidth = std::max(scaled(kCellWidth), labels + scaled(kPadding));
    look.frame.cellHeight = scaled(kRowHeight);
    look.legendHeight = scaled(kLegendHeight);
    look.swatch = scaled(kSwatch);
    look.legendPadding = scaled(kPadding);
    look.openHeight = static_cast<int>(OpenLines(m_chart)) * scaled(kRowHeight);
    return look;
}

void ChartPainter::Paint(HDC dc, const ChartLook& look, const RECT& area, CellSpan workers, CellSpan slots, POINT shift)
    const {
    ::SetTextColor(dc, kBlack);
    Fill(dc, area, kWhite);
    PaintLegend(dc, look, area);
    const int cellsLeft = area.left + look.frame.labelWidth;
    // The first slot starts shift.x to the left of the strip. With an area from 0 to 1000, names
    // 100 wide, figures 200 wide and no shift, 10 slots of 44 end at 540, while 30 would end at
    // 1420 and are cut at 800.
    const int cellsRight = std::min<int>(area.right - look.frame.rightWidth,
                                         cellsLeft - shift.x + static_cast<int>(slots.Count()) * look.frame.cellWidth);
    const int cellsTop = area.top + look.CellTop();
    const int rowsEnd = cellsTop - shift.y + static_cast<int>(workers.Count()) * look.frame.cellHeight;
    // The open row follows the last worker or, when the rows run longer, keeps its place at the
    // bottom: with area.bottom 600 and openHeight 40, rows ending at 300 give 300 and rows ending
    // at 900 give 560.
    const int rowsBottom = std::min<int>(area.bottom - look.openHeight, rowsEnd);
    // The cells and the axis scroll under the fixed names, legend and figures: clipped to their strip.
    {
        // IntersectClipRect can only narrow the region, so the saved state is the way back to the
        // full area for the fixed parts.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, cellsLeft, area.top + look.legendHeight, cellsRight, area.bottom);
        // The axis and the open row lie outside the strip of worker rows, so they are drawn before
        // the second, tighter clip shuts them out.
        PaintAxis(dc, look, area, slots, cellsLeft - shift.x);
        if (look.openHeight > 0)
            PaintOpenRow(dc, look, rowsBottom, slots, cellsLeft - shift.x);
        ::IntersectClipRect(dc, cellsLeft, cellsTop, cellsRight, rowsBottom);
        for (uint32_t w = workers.first; w < workers.end; ++w) {
            const int top = cellsTop - shift.y + static_cast<int>(w - workers.first) * look.frame.cellHeight;
            PaintRow(dc, look, w, top, slots, cellsLeft - shift.x);
        }
        ::RestoreDC(dc, saved);
    }
    const RECT nameHeading = {area.left, cellsTop - look.frame.headingHeight, cellsLeft, cellsTop};
    Label(dc, nameHeading, chart_texts::kWorkerHeading, false);
    const RECT figuresHeading = {cellsRight, cellsTop - look.frame.headingHeight, cellsRight + look.frame.rightWidth,
                                 cellsTop};
    Fill(dc, figuresHeading, kWhite);
    Label(dc, figuresHeading, chart_texts::kFiguresHeading, false);
    // This clip spans the full width but keeps a half-scrolled row's name and figures out of the
    // headings above and the open row below.
    const int rowsSaved = ::SaveDC(dc);
    ::IntersectClipRect(dc, area.left, cellsTop, area.right, rowsBottom);
    for (uint32_t w = workers.first; w < workers.end; ++w) {
        const int top = cellsTop - shift.y + static_cast<int>(w - workers.first) * look.frame.cellHeight;
        const RECT name = {area.left, top, cellsLeft, top + look.frame.cellHeight};
        Fill(dc, name, kWhite);
        Label(dc, name, m_chart.workers[w], false);
        const RECT figures = {cellsRight, top, cellsRight + look.frame.rightWidth, top + look.frame.cellHeight};
        Fill(dc, figures, kWhite);
        if (w < m_totals.size())
            Label(dc, figures, m_totals[w], false);
        // The last pixel row of the worker's height, which PaintRow leaves free by ending its bars
        // one pixel earlier.
        const RECT line = {area.left, top + look.frame.cellHeight - 1, figures.right, top + look.frame.cellHeight};
        Fill(dc, line, kLine);
    }
    ::RestoreDC(dc, rowsSaved);
    const int framesBottom = std::min<int>(area.bottom, rowsBottom + look.openHeight);
    if (look.openHeight > 0) {
        const RECT name = {area.left, rowsBottom, cellsLeft, framesBottom};
        Fill(dc, name, kWhite);
        Label(dc, {name.left, name.top, name.right, name.top + look.frame.cellHeight}, engine_texts::kVacancy, false);
        const RECT figures = {cellsRight, rowsBottom, cellsRight + look.frame.rightWidth, framesBottom};
        Fill(dc, figures, kWhite);
        // PaintOpenRow starts its boxes one pixel lower, which leaves this line to itself across
        // the cells.
        const RECT line = {area.left, rowsBottom, figures.right, rowsBottom + 1};
        Fill(dc, line, kBlack);
        const RECT bottom = {area.left, framesBottom - 1, figures.right, framesBottom};
        Fill(dc, bottom, kLine);
    }
    // The dividers end with the last row, so that a short page shows no empty frame below it.
    const RECT divider = {cellsLeft - 1, area.top + look.legendHeight, cellsLeft, framesBottom};
    Fill(dc, divider, kBlack);
    const RECT rightDivider = {cellsRight, area.top + look.legendHeight, cellsRight + 1, framesBottom};
    Fill(dc, rightDivider, kBlack);
    const RECT axisLine = {area.left, cellsTop - 1, std::min<int>(area.right, cellsRight + look.frame.rightWidth),
                           cellsTop};
    Fill(dc, axisLine, kBlack);
}

// Each task's swatch and name, then the cues; what does not fit on the line is left out.
void ChartPainter::PaintLegend(HDC dc, const ChartLook& look, const RECT& area) const {
    int x = area.left + look.legendPadding;
    const int top = area.top + (look.legendHeight - look.swatch) / 2;
    const auto item = [&](const std::string& name, auto paint) {
        const int width = look.swatch + look.legendPadding / 2 + TextWidth(dc, name) + 2 * look.legendPadding;
        // A skipped entry leaves x where it was, so a later, shorter one can still take the room.
        if (x + width > area.right)
            return;
        const RECT swatch = {x, top, x + look.swatch, top + look.swatch};
        paint(swatch);
        Frame(dc, swatch, kHatch);
        const RECT text = {swatch.right + look.legendPadding / 2, area.top, x + width, area.top + look.legendHeight};
        Label(dc, text, name, false);
        x += width;
    };
    // A task's index serves as its cell code, so the swatch gets its colour the same way as the
    // cells.
    for (size_t t = 0; t < m_chart.tasks.size(); ++t)
        item(m_chart.tasks[t], [&](const RECT& box) { PaintCell(dc, box, CellLook::kTask, static_cast<int32_t>(t)); });
    item(engine_texts::kOnBreak, [&](const RECT& box) { PaintCell(dc, box, CellLook::kOnBreak, CELL_BREAK); });
    item(chart_texts::kOutsideHours, [&](const RECT& box) { PaintCell(dc, box, CellLook::kOutsideHours, CELL_BREAK); });
    item(chart_texts::kIdleLegend, [&](const RECT& box) { PaintCell(dc, box, CellLook::kIdle, CELL_FREE); });
    item(engine_texts::kShortOfStaff, [&](const RECT& box) { PaintCell(dc, box, CellLook::kShort, CELL_SHORT); });
}

void ChartPainter::PaintAxis(HDC dc, const ChartLook& look, const RECT& area, CellSpan slots, int left) const {
    const int top = area.top + look.legendHeight;
    for (uint32_t j = slots.first; j < slots.end; ++j) {
        // The parameter left belongs to slots.first, not to slot 0: with left 100, first 5 and
        // width 44, slot 7 stands at 188.
        const int x = left + static_cast<int>(j - slots.first) * look.frame.cellWidth;
        const RECT box = {x, top, x + look.frame.cellWidth, top + look.frame.headingHeight};
        Fill(dc, box, m_chart.shortSlots[j] ? ToColorRef(kShortColour) : kWhite);
        Label(dc, box, m_chart.slots[j], true);
        const RECT tick = {x, top, x + 1, top + look.frame.headingHeight};
        Fill(dc, tick, kLine);
    }
}

// A stretch (chart_cells.h) makes one bar with one label, which is both easier to read and fewer calls
// to draw.
void ChartPainter::PaintRow(HDC dc, const ChartLook& look, uint32_t worker, int top, CellSpan slots, int left) const {
    const int width = look.frame.cellWidth;
    for (uint32_t j = slots.first; j < slots.end;) {
        // The search starts at j and is limited by slots.end, so a stretch partly out of view is
        // labelled within the slots being drawn. Its end must lie beyond j, or the loop would not
        // move on.
        const ChartStretch stretch = StretchAt(m_chart, worker, j, slots.end);
        // With left 100, width 44 and first 4, a stretch from slot 6 up to 9 covers 188 to 320.
        const RECT bar = {left + static_cast<int>(j - slots.first) * width, top,
                          left + static_cast<int>(stretch.end - slots.first) * width, top + look.frame.cellHeight - 1};
        PaintCell(dc, bar, stretch.look, stretch.code);
        if (stretch.look == CellLook::kTask) {
            Frame(dc, bar, kHatch);
            if (TextWidth(dc, stretch.label) + kPadding <= bar.right - bar.left)
                Label(dc, bar, stretch.label, true);
        } else {
            // The slot boundaries stay countable in blank and hatched stretches.
            for (uint32_t k = j; k < stretch.end; ++k) {
                const int x = left + static_cast<int>(k - slots.first) * width;
                const RECT tick = {x, top, x + 1, top + look.frame.cellHeight - 1};
                Fill(dc, tick, RGB(0xE4, 0xE4, 0xE4));
            }
            if (stretch.look == CellLook::kOnBreak)
                BreakLabel(dc, bar, stretch.label);
        }
        // Pins come last so that the bar's fill and label do not cover them, and they are looked
        // up slot by slot because a pin belongs to a slot, not to the stretch.
        for (uint32_t k = j; k < stretch.end; ++k) {
            if (m_chart.Pinned(worker, k)) {
                const int x = left + static_cast<int>(k - slots.first) * width;
                PinMark(dc, {x, top, x + width, bar.bottom}, std::min(width, look.frame.cellHeight) / 2);
            }
        }
        j = stretch.end;
    }
}

// One line per open task in its colour: "レジ 1" where it fits, else "レ1", else the number alone, which
// the colour and the tip tell apart.
void ChartPainter::PaintOpenRow(HDC dc, const ChartLook& look, int top, CellSpan slots, int left) const {
    const int width = look.frame.cellWidth;
    for (uint32_t j = slots.first; j < slots.end; ++j) {
        const int x = left + static_cast<int>(j - slots.first) * width;
        const RECT box = {x, top + 1, x + width, top + look.openHeight};
        Fill(dc, box, kWhite);
        int lineTop = box.top;
        for (const OpenTask& open : OpenTasks(m_chart, j)) {
            const RECT line = {x + 1, lineTop, x + width - 1, lineTop + look.frame.cellHeight - 1};
            Fill(dc, line, ToColorRef(TaskColour(open.task)));
            // A shorter form is tried when the one before is too wide; the number is the last
            // resort and is drawn without a further test.
            std::string text = OpenTaskText(m_chart, open);
            if (TextWidth(dc, text) + kPadding > width)
                text = OpenTaskInitial(m_chart, open);
            if (TextWidth(dc, text) + kPadding > width)
                text = std::to_string(open.positions);
            Label(dc, line, text, true);
            lineTop += look.frame.cellHeight;
        }
        const RECT tick = {x, box.top, x + 1, box.bottom};
        Fill(dc, tick, kLine);
    }
}
