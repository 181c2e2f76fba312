/*
 * Picks a text colour by its measured contrast with the cell behind it. The wanted colour is tried
 * first, then the palette's candidates, then black or white; a plain colour skips the test.
 */
#include "TextColor.h"
#include "Backend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LegibleContrast = 4.5;

bool isSystemColor(TColor color)
{
    return (color & 0x80000000u) != 0;
}

// Relative luminance as WCAG 2 defines it for sRGB.
double luminance(std::uint32_t rgb)
{
    const auto linear = [](std::uint32_t channel) {
        // The mask drops the higher channels that a shift leaves: 0xFF8000 >> 8 is 0xFF80, of
        // which 0x80 counts.
        const double c = (channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

std::uint32_t LegibleTextColor(TColor text, TColor background)
{
    const std::uint32_t wanted = ColorToRGB(text);
    const std::uint32_t cell = ColorToRGB(background);
    if (!isSystemColor(text) || contrast(wanted, cell) >= LegibleContrast)
        return wanted;

    std::uint32_t best = wanted;
    for (const std::uint32_t candidate : PaletteTextColors()) {
        if (contrast(candidate, cell) > contrast(best, cell))
            best = candidate;
    }
    if (contrast(best, cell) >= LegibleContrast)
        return best;
    constexpr std::uint32_t black = 0x000000;
    constexpr std::uint32_t white = 0xFFFFFF;
    // The two contrasts multiply to 21, so the larger is at least about 4.58 and always passes the
    // threshold.
    return contrast(black, cell) >= contrast(white, cell) ? black : white;
}
