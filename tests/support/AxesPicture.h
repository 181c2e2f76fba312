#pragma once

#include "Graphics.h"
#include "Rgb32Image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the draw request must show on a 257 x 185 image area, checked against
// the facts of the picture rather than against another rendering of it: white
// and pure red outside the label cells, every axis red without gaps from the
// quarter point to its end and no red elsewhere, and at each end an opaque
// cell with its letter in the font's colour.
class AxesPicture
{
public:
    struct Axis {
        const char *label;
        TPoint end;
    };
    using Axes = std::array<Axis, 3>;

    static constexpr int Width = 257;
    static constexpr int Height = 185;
    static constexpr TPoint Origin{64, 46};
    // The ends under the identity view.
    static constexpr Axes IdentityView{{{"x", {192, 92}}, {"y", {128, 138}}, {"z", {128, 92}}}};

    explicit AxesPicture(Rgb32Image picture, const Axes &axes = IdentityView);

    // Each gives the first fault found, in words, or nothing.
    std::optional<std::string> wrongSize() const;
    std::optional<std::string> strayColour() const; // neither white nor red outside the labels
    std::optional<std::string> redOffTheAxes() const;
    std::optional<std::string> gapInAnAxis() const;
    std::optional<std::string> badLabel() const;
    // The first fault of any kind.
    std::optional<std::string> fault() const;

    // A label's text cell, as the canvas measures it.
    struct Cell {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool contains(int px, int py) const
        {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };
    static Cell cellAt(TPoint topLeft, const char *label);

private:
    bool inLabelCell(int x, int y) const;

    Rgb32Image m_picture;
    Axes m_axes;
    std::array<Cell, 3> m_cells;
};

// The colour the labels are drawn in: the canvas font's, as the desktop's
// palette resolves it for text on the white brush.
std::uint32_t labelInk();

// Whether pixel is a blend of the white text cell and ink, as antialiased
// text is, and whether it is mostly ink.
bool isBlendOfWhiteAnd(std::uint32_t ink, std::uint32_t pixel);
bool isInk(std::uint32_t ink, std::uint32_t pixel);
