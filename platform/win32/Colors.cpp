/*
 * Converts the layer's colours to GDI's and back. The layer has red in the high byte (0xRRGGBB)
 * and GDI has blue there, so 0x102030 becomes 0x302010. System colours are looked up at each call
 * and so follow the desktop's scheme.
 */
#include "Colors.h"
#include "Backend.h"

namespace {

std::uint32_t fromColorRef(COLORREF color)
{
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16)
            | (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

// The desktop's number for a system colour (COLOR_...); -1 for a plain one.
int systemColorIndex(TColor color)
{
    switch (color) {
    case clBtnFace:
        return COLOR_BTNFACE;
    case clWindowText:
        return COLOR_WINDOWTEXT;
    default:
        return -1;
    }
}

} // namespace

std::uint32_t ColorToRGB(TColor color)
{
    const int index = systemColorIndex(color);
    return index < 0 ? color & 0xFFFFFFu : fromColorRef(GetSysColor(index));
}

HBRUSH systemBrush(TColor color)
{
    const int index = systemColorIndex(color);
    // The system owns this brush; the caller must not delete it.
    return index < 0 ? nullptr : GetSysColorBrush(index);
}

std::vector<std::uint32_t> PaletteTextColors()
{
    return {fromColorRef(GetSysColor(COLOR_BTNTEXT)), fromColorRef(GetSysColor(COLOR_MENUTEXT))};
}

COLORREF toColorRef(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu);
}

COLORREF toColorRef(TColor color)
{
    return toColorRef(ColorToRGB(color));
}
