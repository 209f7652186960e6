#include "core/display_scale.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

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

std::vector<std::string_view> TextsToMeasure(std::vector<std::string_view> texts, size_t most) {
    // Most columns repeat a few texts (休憩, 0 to 4): the last few new ones are compared before the hash.
    constexpr size_t kRecent = 8;
    std::array<std::string_view, kRecent> recent;
    size_t next = 0;
    std::unordered_set<std::string_view> seen;
    std::erase_if(texts, [&](std::string_view text) {
        if (text.empty() || std::find(recent.begin(), recent.end(), text) != recent.end())
            return true;
        if (!seen.insert(text).second)
            return true;
        recent[next++ % kRecent] = text;
        return false;
    });
    if (texts.size() > most) {
        // Longest first, only as far as the cut: the order beyond it is never needed.
        std::nth_element(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(most), texts.end(),
                         [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
        texts.resize(most);
    }
    return texts;
}
