#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Where the program's windows go on the screen: arithmetic on rectangles in screen pixels, the work area
// it is done in, and the places that the planner gives windows by moving them.

// Where a window of `size` goes next to `anchor` without covering it, inside the work area `work`.
RECT PlaceBeside(const RECT& anchor, SIZE size, const RECT& work);

// Where a window of `size` goes below `anchor`, whole in width, inside the work area `work`.
RECT PlaceBelow(const RECT& anchor, SIZE size, const RECT& work);

// `rect`, as large as it is where `work` has room for that, moved into `work`.
RECT BroughtInside(const RECT& rect, const RECT& work);

// The heights of windows that want `wanted` one below the other in `room` pixels: each as high as it
// wants while they fit, else the highest cut to one common height that they share.
std::vector<LONG> SharedHeights(const std::vector<LONG>& wanted, LONG room);

// Windows of `sizes` beside `anchor`, none covering it or another: the first to its right and no lower
// than it, the others one below the other in the work area's band below it; else all one below the
// other in the column to its right, else to its left, else in the band below it, else above it. Each is
// as wide as it wants up to its column's width; the highest are cut to share the column's height. Empty
// when no such place has room for all of them.
std::vector<RECT> Tiled(const RECT& anchor, const std::vector<SIZE>& sizes, const RECT& work);

// Windows of `sizes` each `step` lower and further right than the one before, the first one step from
// `origin`, so that every caption stays in sight; each inside `work`, cut to it where it is larger.
std::vector<RECT> Cascaded(POINT origin, const std::vector<SIZE>& sizes, const RECT& work, LONG step);

// How far a cascaded window stands from the one before: its caption and frame.
LONG CascadeStep();

// The work area of the monitor nearest `rect`. Tests put a work area of their own in its place with
// SetWorkAreaSource, which returns the source it replaced.
using WorkAreaSource = RECT (*)(const RECT& rect);
WorkAreaSource SetWorkAreaSource(WorkAreaSource source);
RECT WorkAreaNear(const RECT& rect);
RECT WorkAreaOf(HWND window);

RECT ScreenRect(HWND window);
SIZE SizeOf(const RECT& rect);
// Moves and sizes a window to `rect` without activating it or changing its order.
void MoveWindowTo(HWND window, const RECT& rect);

// How a window moves its controls as it is sized: each repaints whole where it lands, since the pixels
// that it would otherwise take along may no longer be on its parent's surface (under Wine they are not).
constexpr UINT kMoveControl = SWP_NOZORDER | SWP_NOCOPYBITS;

// Where the planner put one window: kept under `entry` in `section` of the user's settings, read once
// when first asked for, and in memory, so that it lasts over windows made anew and over restarts.
class KeptPlace {
  public:
    KeptPlace(const char* section, std::string entry);

    // The planner's rectangle brought inside its monitor's work area; none while the planner has not
    // moved the window.
    std::optional<RECT> Wanted();
    // The program has put `window` where it belongs: from now on a change of its rectangle is the planner's.
    void Follow(HWND window);
    // After a window moved or changed size: keeps its rectangle if it is the followed window, shown in
    // its normal state and no longer where the program put it.
    void Changed(HWND window);

  private:
    const char* m_section;
    std::string m_entry;
    bool m_read = false;
    std::optional<RECT> m_kept;
    HWND m_followed = nullptr;
    RECT m_placed = {};
};

// The text a rectangle is kept as, and the rectangle read back from it (none unless it has an area).
std::string PlaceText(const RECT& rect);
std::optional<RECT> PlaceFromText(const std::string& text);
