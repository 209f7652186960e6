#include "core/display_scale.h"

#include <algorithm>
#include <cstdint>

int Rescaled(int pixels, int from, int to) {
    if (from <= 0 || to <= 0)
        return pixels;
    const int64_t scaled = int64_t{pixels} * to;
    const int64_t half = from / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / from : -((-scaled + half) / from));
}

int ScaledToDpi(int pixels, int dpi) {
    return Rescaled(pixels, kBaseDpi, dpi);
}

int ColumnWidthForText(int given, int widestText, int room) {
    return std::max(given, widestText + room);
}

int LastColumnWidth(int listWidth, int othersWidth, int widestText, int room) {
    return std::max(listWidth - othersWidth, widestText + room);
}
