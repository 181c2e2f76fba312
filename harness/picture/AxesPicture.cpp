/*
 * Judges a picture of red axes on white from its pixels. The constructor works out where each
 * label's cell lies, and the checks then read the same picture, axes and cells without changing
 * them. A check returns nothing when it is satisfied, otherwise a sentence about the first thing
 * it found wrong. They work in pairs: colours let through inside the label cells are judged by the
 * label check, and red away from an axis and an axis lacking red are separate searches. fault()
 * runs them in turn and passes on the first complaint.
 */
#include "AxesPicture.h"

#include "Image.h"
#include "TextColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

constexpr std::uint32_t white = WindowFacts::Background;
constexpr std::uint32_t red = WindowFacts::LineColour;

std::string at(int x, int y)
{
    // Two ints at their longest make 26 characters with the punctuation, so the text and its null
    // fit.
    char text[32];
    (void)std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
}

std::string name(std::uint32_t colour)
{
    // Exactly "#", six digits and the null; the mask below keeps a value with bits above the
    // colour from needing more.
    char text[8];
    (void)std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
}

double distanceToSegment(double px, double py, TPoint a, TPoint b)
{
    const double abx = b.X - a.X;
    const double aby = b.Y - a.Y;
    // The nearest point's place along the segment, 0 at a and 1 at b. The clamp makes a pixel
    // beyond an end measure to that end, not to the line's extension. a and b must differ, since
    // the squared length is the divisor.
    const double t
            = std::clamp(((px - a.X) * abx + (py - a.Y) * aby) / (abx * abx + aby * aby), 0.0, 1.0);
    return std::hypot(px - (a.X + t * abx), py - (a.Y + t * aby));
}

// How far a pixel has gone from white towards ink, as the lowest and highest
// fraction over the colour channels in which the two differ enough to tell;
// and whether every channel lies between white and ink.
struct Blend {
    bool between = true;
    int channels = 0;
    double lowest = 1;
    double highest = 0;
};

Blend blendOf(std::uint32_t ink, std::uint32_t pixel)
{
    constexpr int Tolerance = 8; // rounding of antialiased edges
    constexpr int Telling = 32;
    Blend blend;
    for (const int shift : {16, 8, 0}) { // red, green, blue
        const int toInk = 255 - int((ink >> shift) & 0xFFu);
        const int toPixel = 255 - int((pixel >> shift) & 0xFFu);
        if (toPixel > toInk + Tolerance || toPixel < -Tolerance)
            blend.between = false;
        // Where the ink is itself close to white, rounding would swing the fraction, and a channel
        // at 255 would divide by zero. Such a channel is held only to the range test above.
        if (toInk < Telling)
            continue;
        const double t = double(toPixel) / toInk;
        ++blend.channels;
        blend.lowest = std::min(blend.lowest, t);
        blend.highest = std::max(blend.highest, t);
    }
    return blend;
}

} // namespace

std::uint32_t labelInk()
{
    return LegibleTextColor(TFont{}.Color, TBrush{}.Color);
}

// White passes, all its fractions being 0. With black ink a pure red pixel gives 0, 1 and 1, a
// spread of 1, and is refused.
bool isBlendOfWhiteAnd(std::uint32_t ink, std::uint32_t pixel)
{
    const Blend blend = blendOf(ink, pixel);
    // Antialiasing mixes the channels in one proportion; a glyph in another
    // colour mixes them in others.
    return blend.between && (blend.channels == 0 || blend.highest - blend.lowest <= 0.2);
}

// At least halfway to the ink in every telling channel: for black, #7f7f7f counts at 128/255 and
// #808080 does not at 127/255. Without a telling channel lowest keeps its starting 1, so the count
// must be tested too.
bool isInk(std::uint32_t ink, std::uint32_t pixel)
{
    const Blend blend = blendOf(ink, pixel);
    return isBlendOfWhiteAnd(ink, pixel) && blend.channels > 0 && blend.lowest >= 0.5;
}

AxesPicture::Cell AxesPicture::cellAt(TPoint topLeft, const char *label)
{
    // Keyed by the label alone, as its position does not affect its size. The map has no lock, so
    // calls belong on one thread.
    static std::map<std::string, std::pair<int, int>> measured;
    auto found = measured.find(label);
    if (found == measured.end()) {
        // A canvas of its own, measuring as every canvas does.
        TImage scratch(nullptr);
        scratch.SetBounds(0, 0, 1, 1);
        const TCanvas *canvas = scratch.Canvas();
        found = measured.emplace(label, std::pair{canvas->TextWidth(label), canvas->TextHeight()})
                        .first;
    }
    return {topLeft.X, topLeft.Y, found->second.first, found->second.second};
}

AxesPicture::AxesPicture(Rgb32Image picture, const Axes &axes)
    : m_picture(std::move(picture))
    , m_axes(axes)
{
    for (std::size_t i = 0; i < m_axes.size(); ++i)
        m_cells[i] = cellAt(m_axes[i].end, m_axes[i].label);
}

bool AxesPicture::inLabelCell(int x, int y) const
{
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [&](const Cell &cell) { return cell.contains(x, y); });
}

// The other checks ask this first, because they go on to read pixels at places that a smaller
// picture may not have.
std::optional<std::string> AxesPicture::wrongSize() const
{
    if (m_picture.width == Width && m_picture.height == Height)
        return std::nullopt;
    if (m_picture.isNull())
        return "there is no picture";
    return "the picture is " + std::to_string(m_picture.width) + " x "
            + std::to_string(m_picture.height) + ", not " + std::to_string(Width) + " x "
            + std::to_string(Height);
}

std::optional<std::string> AxesPicture::strayColour() const
{
    if (auto size = wrongSize())
        return size;
    for (int y = 0; y < m_picture.height; ++y)
        for (int x = 0; x < m_picture.width; ++x) {
            const std::uint32_t pixel = m_picture.pixel(x, y);
            if (pixel != white && pixel != red && !inLabelCell(x, y))
                return "outside the labels " + at(x, y) + " is " + name(pixel)
                        + ", neither white nor red";
        }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::redOffTheAxes() const
{
    if (auto size = wrongSize())
        return size;
    for (int y = 0; y < m_picture.height; ++y)
        for (int x = 0; x < m_picture.width; ++x) {
            if (m_picture.pixel(x, y) != red)
                continue;
            // From (64, 46) to (192, 92), red at (128, 70) is 0.94 from the line and passes; at
            // (128, 71) it is 1.88 away and does not.
            const bool onAxis = std::any_of(m_axes.begin(), m_axes.end(), [&](const Axis &axis) {
                return distanceToSegment(x, y, Origin, axis.end) <= 1.0;
            });
            if (!onAxis)
                return "red at " + at(x, y) + " lies on no axis";
        }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::gapInAnAxis() const
{
    if (auto size = wrongSize())
        return size;
    if (m_picture.pixel(Origin.X, Origin.Y) != red)
        return "the quarter point " + at(Origin.X, Origin.Y) + " is "
                + name(m_picture.pixel(Origin.X, Origin.Y)) + ", not red";
    for (const Axis &axis : m_axes) {
        const int dx = axis.end.X - Origin.X;
        const int dy = axis.end.Y - Origin.Y;
        // Stepping along the longer side moves at most one pixel each way per step, so no stretch
        // is jumped over.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int step = 0; step <= steps; ++step) {
            const double t = double(step) / steps;
            const int nearX = static_cast<int>(std::lround(Origin.X + t * dx));
            const int nearY = static_cast<int>(std::lround(Origin.Y + t * dy));
            if (inLabelCell(nearX, nearY))
                continue;
            // Red anywhere in the 3 x 3 block around the point will do, which allows for a line
            // rounded to the neighbouring pixel.
            bool covered = false;
            for (int oy = -1; oy <= 1 && !covered; ++oy)
                for (int ox = -1; ox <= 1 && !covered; ++ox)
                    covered = m_picture.contains(nearX + ox, nearY + oy)
                            && m_picture.pixel(nearX + ox, nearY + oy) == red;
            if (!covered)
                return std::string("axis ") + axis.label + " has a gap near " + at(nearX, nearY);
        }
    }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::badLabel() const
{
    if (auto size = wrongSize())
        return size;
    const std::uint32_t ink = labelInk();
    for (std::size_t i = 0; i < m_axes.size(); ++i) {
        const Cell &cell = m_cells[i];
        const std::string label
                = std::string("label ") + m_axes[i].label + " at " + at(cell.x, cell.y);
        int inked = 0;
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x) {
                // A cell may reach past the picture's edge; only the part inside is judged.
                if (!m_picture.contains(x, y))
                    continue;
                const std::uint32_t pixel = m_picture.pixel(x, y);
                if (!isBlendOfWhiteAnd(ink, pixel))
                    return label + ": " + at(x, y) + " is " + name(pixel)
                            + ", not white, the font's colour " + name(ink) + " or a blend of them";
                inked += isInk(ink, pixel);
            }
        // A blank cell is all white and passes the blend test, so some ink must be counted as
        // well.
        if (inked < 4)
            return label + ": " + std::to_string(inked) + " pixels in the font's colour "
                    + name(ink) + " in its cell " + std::to_string(cell.width) + " x "
                    + std::to_string(cell.height);
    }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::fault() const
{
    for (auto check :
         {&AxesPicture::wrongSize, &AxesPicture::strayColour, &AxesPicture::redOffTheAxes,
          &AxesPicture::gapInAnAxis, &AxesPicture::badLabel})
        if (auto found = (this->*check)())
            return found;
    return std::nullopt;
}
