/*
 * Turns layer colours into CSS text for the page, or into numbers for calculations. cssColor keeps
 * a system colour's name, while ColorToRGB asks the page for its value on each call.
 */
#include "Colors.h"
#include "Backend.h"
#include "Dom.h"

namespace {

// The browser's system colours nearest to the desktop's of the same name.
const char *systemColorName(TColor color)
{
    switch (color) {
    case clBtnFace:
        return "var(--face)"; // ButtonFace, where it suits the scheme (axes.html)
    case clWindowText:
        return "CanvasText";
    default:
        // Null marks an ordinary colour, of which the callers use the low 24 bits.
        return nullptr;
    }
}

std::uint32_t systemColor(const char *name)
{
    return static_cast<std::uint32_t>(dom_system_color(name));
}

} // namespace

std::uint32_t ColorToRGB(TColor color)
{
    const char *name = systemColorName(color);
    return name ? systemColor(name) : color & 0xFFFFFFu;
}

std::vector<std::uint32_t> PaletteTextColors()
{
    return {systemColor("ButtonText"), systemColor("FieldText")};
}

std::string cssColor(TColor color)
{
    const char *name = systemColorName(color);
    return name ? std::string(name) : cssColor(static_cast<std::uint32_t>(color & 0xFFFFFFu));
}

std::string cssColor(std::uint32_t rgb)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string css = "#";
    // Goes from the highest of six hex digits to the lowest and keeps leading zeros: 0x00FF80
    // becomes #00ff80.
    for (int shift = 20; shift >= 0; shift -= 4)
        css += digits[(rgb >> shift) & 0xFu];
    return css;
}
