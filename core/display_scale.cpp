#include "core/display_scale.h"

#include <algorithm>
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
    std::erase_if(texts, [](std::string_view text) { return text.empty(); });
    if (texts.size() > most) {
        // Longest first, only as far as the cut: the order beyond it is never needed.
        const auto longer = [](std::string_view a, std::string_view b) { return a.size() > b.size(); };
        std::nth_element(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(most), texts.end(), longer);
        const size_t cut = texts[most].size();
        // Texts as long as the cut are kept too, so that the choice does not hang on the order.
        std::erase_if(texts, [cut](std::string_view text) { return text.size() < cut; });
    }
    std::unordered_set<std::string_view> seen;
    std::vector<std::string_view> distinct;
    for (const std::string_view text : texts) {
        if (distinct.size() == most)
            break;
        if (seen.insert(text).second)
            distinct.push_back(text);
    }
    return distinct;
}
