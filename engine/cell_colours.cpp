#include "engine/cell_colours.h"

#include <algorithm>
#include <cmath>

#include "engine/cell_codes.h"
#include "engine/plan.h"

namespace {

// Hand-picked for the first tasks: far apart in hue and all away from the warning colour's red.
constexpr Rgb kFirstColours[] = {
    {0xC6, 0xDF, 0xFF},  // blue
    {0xCC, 0xF0, 0xC0},  // green
    {0xFF, 0xF0, 0xA8},  // yellow
    {0xE2, 0xD2, 0xFF},  // lavender
    {0xBE, 0xEE, 0xE8},  // teal
    {0xFF, 0xD8, 0xF0},  // pink
    {0xE8, 0xE0, 0xC4},  // sand
    {0xD8, 0xF4, 0x9C},  // lime
    {0xC8, 0xD0, 0xF0},  // slate
    {0xFF, 0xE4, 0xC4},  // apricot
    {0xB8, 0xE4, 0xF8},  // sky
    {0xE8, 0xC8, 0xE8},  // mauve
};

uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// A pale colour of the given hue (degrees): lightness 0.86, saturation 0.7.
Rgb PaleHue(double hue) {
    const double lightness = 0.86;
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * 0.7;
    const double sector = std::fmod(hue, 360.0) / 60.0;
    const double x = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector)) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    const double m = lightness - chroma / 2.0;
    return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

}  // namespace

// Beyond the hand-picked ones the hues step by the golden angle, which keeps neighbours apart, and
// skip the reds that would read as a warning.
Rgb TaskColour(int32_t task) {
    const auto index = static_cast<uint32_t>(std::max<int32_t>(task, 0));
    if (index < std::size(kFirstColours))
        return kFirstColours[index];
    double hue = std::fmod(40.0 + 137.508 * index, 320.0) + 20.0;
    return PaleHue(hue);
}

std::optional<Rgb> CodeColour(int32_t code) {
    switch (code) {
        case CELL_FREE:
            return std::nullopt;
        case CELL_SHORT:
            return kShortColour;
        case CELL_BREAK:
            return kBreakColour;
        default:
            return code >= 0 ? std::optional<Rgb>(TaskColour(code)) : std::nullopt;
    }
}

IntMatrix ResultColourCodes(const Plan& plan) {
    IntMatrix codes;
    codes.Resize(plan.codes.Rows(), plan.codes.Columns() + 1);
    for (uint32_t j = 0; j < codes.Rows(); ++j) {
        codes.SetAt(j, 0, CELL_FREE);
        for (uint32_t w = 0; w < plan.codes.Columns(); ++w)
            codes.SetAt(j, w + 1, plan.codes.At(j, w));
    }
    for (const uint32_t j : plan.shortRows)
        codes.SetAt(j, 0, CELL_SHORT);
    return codes;
}
