#pragma once

#include "Graphics.h"
#include "Rgb32Image.h"
#include "WindowFacts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the draw request must show on the image area, checked against the
// facts of the picture (WindowFacts.h) rather than against another rendering
// of it: white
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

    static constexpr int Width = WindowFacts::ImageSize.width;
    static constexpr int Height = WindowFacts::ImageSize.height;
    static constexpr TPoint Origin{WindowFacts::QuarterPoint.x, WindowFacts::QuarterPoint.y};
    // The ends under the identity view.
    static constexpr Axes IdentityView = [] {
        Axes axes{};
        for (std::size_t i = 0; i < axes.size(); ++i)
            axes[i] = {WindowFacts::Axes[i].label,
                       {WindowFacts::Axes[i].end.x, WindowFacts::Axes[i].end.y}};
        return axes;
    }();

    explicit AxesPicture(Rgb32Image picture, const Axes &axes = IdentityView);

    // Each gives the first fault found, in words, or nothing.
    std::optional<std::string> wrongSize() const;
    std::optional<std::string> strayColour() const; // neither white nor red outside the labels
    std::optional<std::string> redOffTheAxes() const;
    std::optional<std::string> gapInAnAxis() const;
    std::optional<std::string> badLabel() const;
    // The first fault of any kind.
    std::optional<std::string> fault() const;

    // A label's text cell, as the canvas measures it (once a label: the
    // canvas measures alike every time, and a check polled while a picture
    // appears must be quick).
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
