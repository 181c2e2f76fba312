/*
 * Translates between 0xRRGGBB values and GDI's COLORREF, which holds red in the low byte. System
 * colours are read from Windows at each call, so a changed colour scheme shows in the next result.
 */
#include "Colors.h"
#include "TextColor.h"

namespace {

std::uint32_t fromColorRef(COLORREF color)
{
    // COLORREF 0x00332211 becomes 0x112233.
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16)
            | (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

} // namespace

std::uint32_t ColorToRGB(TColor color)
{
    switch (color) {
    case clBtnFace:
        return fromColorRef(GetSysColor(COLOR_BTNFACE));
    case clWindowText:
        return fromColorRef(GetSysColor(COLOR_WINDOWTEXT));
    default:
        // Other colours carry their own value; the top byte is dropped.
        return color & 0xFFFFFFu;
    }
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
