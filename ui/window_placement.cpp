#include "ui/window_placement.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <utility>

#include "ui/framework/app.h"

namespace {

// Narrower than this, a breakdown beside the result would show too little of its table to be worth it.
constexpr LONG kNarrowestBeside = 300;
// A column narrower than this, or a window cut lower than this, shows too little of a table to tile.
constexpr LONG kNarrowestTiled = 400;
constexpr LONG kLowestTiled = 160;

RECT SystemWorkArea(const RECT& rect) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoA(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

WorkAreaSource g_workArea = SystemWorkArea;

// The windows one below the other from the top of `column`, or none when it is too narrow or too low.
std::optional<std::vector<RECT>> Stacked(const RECT& column, const std::vector<SIZE>& sizes) {
    const LONG width = column.right - column.left;
    if (sizes.empty())
        return std::vector<RECT>();
    LONG widest = 0;
    std::vector<LONG> wanted;
    for (const SIZE& size : sizes) {
        widest = std::max(widest, size.cx);
        wanted.push_back(size.cy);
    }
    if (width <= 0 || column.bottom <= column.top || width < std::min(kNarrowestTiled, widest))
        return std::nullopt;
    const std::vector<LONG> heights = SharedHeights(wanted, column.bottom - column.top);
    std::vector<RECT> rects;
    RECT above = {column.left, column.top, column.left, column.top};
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (heights[i] < std::min(wanted[i], kLowestTiled))
            return std::nullopt;
        above = PlaceBelow(above, {std::min(sizes[i].cx, width), heights[i]}, column);
        rects.push_back(above);
    }
    return rects;
}

}  // namespace

// Below the anchor, else as low as the work area allows, covering the anchor's lower part; never
// narrower than asked unless the work area is.
RECT PlaceBelow(const RECT& anchor, SIZE size, const RECT& work) {
    const LONG width = std::min(size.cx, work.right - work.left);
    const LONG height = std::min(size.cy, work.bottom - work.top);
    const LONG left = std::max(work.left, std::min(anchor.left, work.right - width));
    const LONG top = anchor.bottom + height <= work.bottom ? anchor.bottom : work.bottom - height;
    return {left, top, left + width, top + height};
}

// To the right of the anchor, else below it, else to its right narrowed to the room that is left; only
// when there is no such room does it cover part of the anchor, as far right as the work area allows.
RECT PlaceBeside(const RECT& anchor, SIZE size, const RECT& work) {
    const auto at = [&size](LONG x, LONG y, LONG width) { return RECT{x, y, x + width, y + size.cy}; };
    const LONG level = std::max(work.top, std::min(anchor.top, work.bottom - size.cy));
    if (anchor.right + size.cx <= work.right)
        return at(anchor.right, level, size.cx);
    if (anchor.bottom + size.cy <= work.bottom)
        return at(std::max(work.left, std::min(anchor.left, work.right - size.cx)), anchor.bottom, size.cx);
    if (work.right - anchor.right >= kNarrowestBeside)
        return at(anchor.right, level, work.right - anchor.right);
    return at(std::max(work.left, work.right - size.cx), level, size.cx);
}

RECT BroughtInside(const RECT& rect, const RECT& work) {
    const LONG width = std::min(rect.right - rect.left, work.right - work.left);
    const LONG height = std::min(rect.bottom - rect.top, work.bottom - work.top);
    const LONG left = std::clamp(rect.left, work.left, work.right - width);
    const LONG top = std::clamp(rect.top, work.top, work.bottom - height);
    return {left, top, left + width, top + height};
}

// The lowest wishes are met first; what is left is shared evenly by the rest, which all want more.
std::vector<LONG> SharedHeights(const std::vector<LONG>& wanted, LONG room) {
    std::vector<size_t> order(wanted.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&wanted](size_t a, size_t b) { return wanted[a] < wanted[b]; });
    std::vector<LONG> heights(wanted.size());
    LONG left = std::max<LONG>(room, 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const LONG share = left / static_cast<LONG>(order.size() - k);
        heights[order[k]] = std::min(wanted[order[k]], share);
        left -= heights[order[k]];
    }
    return heights;
}

std::vector<RECT> Tiled(const RECT& anchor, const std::vector<SIZE>& sizes, const RECT& work) {
    if (sizes.empty())
        return {};
    // The first no lower than the anchor beside it, the others whole in width in the band below it.
    const RECT beside = {std::max(anchor.right, work.left), std::max(anchor.top, work.top), work.right,
                         std::min(anchor.bottom, work.bottom)};
    const RECT band = {work.left, std::max(anchor.bottom, work.top), work.right, work.bottom};
    std::optional<std::vector<RECT>> first = Stacked(beside, {sizes.front()});
    const std::optional<std::vector<RECT>> others = Stacked(band, {sizes.begin() + 1, sizes.end()});
    if (first && others) {
        first->insert(first->end(), others->begin(), others->end());
        return std::move(*first);
    }
    const RECT columns[] = {
        {std::max(anchor.right, work.left), work.top, work.right, work.bottom},
        {work.left, work.top, std::min(anchor.left, work.right), work.bottom},
        {work.left, std::max(anchor.bottom, work.top), work.right, work.bottom},
        {work.left, work.top, work.right, std::min(anchor.top, work.bottom)},
    };
    for (const RECT& column : columns) {
        if (std::optional<std::vector<RECT>> rects = Stacked(column, sizes))
            return std::move(*rects);
    }
    return {};
}

std::vector<RECT> Cascaded(POINT origin, const std::vector<SIZE>& sizes, const RECT& work, LONG step) {
    std::vector<RECT> rects;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const LONG offset = static_cast<LONG>(i + 1) * step;
        const LONG left = std::min(origin.x + offset, work.right - kNarrowestTiled);
        const LONG top = std::min(origin.y + offset, work.bottom - kLowestTiled);
        const RECT wanted = {left, top, left + sizes[i].cx, top + sizes[i].cy};
        RECT cut = {};
        ::IntersectRect(&cut, &wanted, &work);
        rects.push_back(BroughtInside(::IsRectEmpty(&cut) ? wanted : cut, work));
    }
    return rects;
}

LONG CascadeStep() {
    return ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYSIZEFRAME);
}

WorkAreaSource SetWorkAreaSource(WorkAreaSource source) {
    return std::exchange(g_workArea, source);
}

RECT WorkAreaNear(const RECT& rect) {
    return g_workArea(rect);
}

RECT WorkAreaOf(HWND window) {
    return WorkAreaNear(ScreenRect(window));
}

RECT ScreenRect(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

SIZE SizeOf(const RECT& rect) {
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void MoveWindowTo(HWND window, const RECT& rect) {
    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string PlaceText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

std::optional<RECT> PlaceFromText(const std::string& text) {
    LONG values[4] = {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0 && (at == end || *at++ != ','))
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    if (at != end || values[2] <= values[0] || values[3] <= values[1])
        return std::nullopt;
    return RECT{values[0], values[1], values[2], values[3]};
}

KeptPlace::KeptPlace(const char* section, std::string entry) : m_section(section), m_entry(std::move(entry)) {}

std::optional<RECT> KeptPlace::Wanted() {
    if (!m_read) {
        m_kept = PlaceFromText(GetApp()->GetProfileString(m_section, m_entry.c_str()));
        m_read = true;
    }
    if (!m_kept)
        return std::nullopt;
    return BroughtInside(*m_kept, WorkAreaNear(*m_kept));
}

void KeptPlace::Follow(HWND window) {
    m_followed = window;
    m_placed = ScreenRect(window);
}

// A window being hidden, shown or raised reports the rectangle it already had, which keeps nothing. A
// setting that cannot be written only fails to last past this run.
void KeptPlace::Changed(HWND window) {
    if (window != m_followed || !::IsWindowVisible(window) || ::IsIconic(window) || ::IsZoomed(window))
        return;
    const RECT now = ScreenRect(window);
    if (::EqualRect(&now, &m_placed))
        return;
    m_placed = now;
    m_kept = now;
    m_read = true;
    GetApp()->WriteProfileString(m_section, m_entry.c_str(), PlaceText(now));
}
