#pragma once

#include <windows.h>

#include <vector>

// How window tests, in the process and from outside it, compare rectangles.

// The four sides, which a failed comparison prints.
inline std::vector<LONG> Sides(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

inline bool Inside(const RECT& rect, const RECT& work) {
    return rect.left >= work.left && rect.top >= work.top && rect.right <= work.right && rect.bottom <= work.bottom;
}

// Rectangles that only touch are apart: their right and lower edges are outside them.
inline bool Apart(const RECT& a, const RECT& b) {
    RECT overlap;
    return !::IntersectRect(&overlap, &a, &b);
}
