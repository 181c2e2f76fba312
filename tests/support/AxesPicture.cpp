/*
 * Checks a drawn picture pixel by pixel against the geometry of three labelled axes and words the
 * first fault it finds. The constructor keeps an RGB32 copy of the picture and measures a text
 * cell at each axis end; the checks read only these and change nothing. Each pixel check begins
 * with the size check, so it can be called alone, and the combined check runs them in a fixed
 * order until one reports. Label pixels are judged by how far each colour channel has moved from
 * white towards the ink.
 */
#include "AxesPicture.h"

#include "Graphics.h"
#include "QtColors.h"

#include <QColor>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// qRgb sets alpha to 255, as pixel() does for an RGB32 image, so whole values can be compared.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(255, 0, 0);

std::string at(QPoint p)
{
    return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
}

std::string name(QRgb colour)
{
    return QColor::fromRgb(colour).name().toStdString();
}

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end. From (64, 46) to (192, 92), the point (200, 92) gives t of about
// 1.06, clamped to 1, and a distance of 8. The ends a and b must differ, since their squared
// distance is the divisor.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double t
            = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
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

// For blue ink (0, 0, 255) and pixel (128, 128, 255), red and green each give 127 / 255, about
// 0.5, and blue does not count: channels is 2, and lowest and highest are equal.
Blend blendOf(QRgb ink, QRgb pixel)
{
    constexpr int Tolerance = 8; // rounding of antialiased edges
    constexpr int Telling = 32;
    Blend blend;
    for (const int shift : {16, 8, 0}) { // red, green, blue
        const int toInk = 255 - int((ink >> shift) & 0xFFu);
        const int toPixel = 255 - int((pixel >> shift) & 0xFFu);
        if (toPixel > toInk + Tolerance || toPixel < -Tolerance)
            blend.between = false;
        // With so little between white and ink, rounding would swing the fraction: over a distance
        // of 10, one step is already 0.1. The range test above still covers such a channel.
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

QRgb labelInk()
{
    return toQTextColor(TFont{}.Color, TBrush{}.Color).rgb();
}

// With black ink, (100, 100, 100) has a spread of 0 and passes, while (255, 100, 100) has
// fractions 0 and 0.61 and fails. If the ink is so near white that no channel counts, the range
// test alone decides.
bool isBlendOfWhiteAnd(QRgb ink, QRgb pixel)
{
    const Blend blend = blendOf(ink, pixel);
    // Antialiasing mixes the channels in one proportion; a glyph in another
    // colour mixes them in others.
    return blend.between && (blend.channels == 0 || blend.highest - blend.lowest <= 0.2);
}

// Each counted channel must be at least halfway to the ink. For black ink a grey of 127 passes
// with 128 / 255, and 128 just fails.
bool isInk(QRgb ink, QRgb pixel)
{
    const Blend blend = blendOf(ink, pixel);
    return isBlendOfWhiteAnd(ink, pixel) && blend.channels > 0 && blend.lowest >= 0.5;
}

AxesPicture::AxesPicture(const QImage &picture, const Axes &axes)
    : m_picture(picture.convertToFormat(QImage::Format_RGB32))
    , m_axes(axes)
{
    // A cell of the canvas font, measured as the canvas measures it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    const TCanvas canvas(scratch, {});
    // Cells are cut to the picture, so badLabel reads no pixel outside it.
    for (std::size_t i = 0; i < m_axes.size(); ++i)
        m_cells[i] = QRect(m_axes[i].end,
                           QSize(canvas.TextWidth(m_axes[i].label), canvas.TextHeight()))
                             .intersected(m_picture.rect());
}

bool AxesPicture::inLabelCell(QPoint p) const
{
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [&](const QRect &cell) { return cell.contains(p); });
}

std::optional<std::string> AxesPicture::wrongSize() const
{
    // A null image has size 0 x 0 and gets its own message below. The 257 x 185 in the last
    // message is plain text and does not follow Size.
    if (m_picture.size() == Size)
        return std::nullopt;
    if (m_picture.isNull())
        return "there is no picture";
    return "the picture is " + std::to_string(m_picture.width()) + " x "
            + std::to_string(m_picture.height()) + ", not 257 x 185";
}

std::optional<std::string> AxesPicture::strayColour() const
{
    if (auto size = wrongSize())
        return size;
    for (int y = 0; y < m_picture.height(); ++y)
        for (int x = 0; x < m_picture.width(); ++x) {
            const QRgb pixel = m_picture.pixel(x, y);
            // Pixels inside the label cells are left to badLabel, because antialiased text has
            // other colours.
            if (pixel != white && pixel != red && !inLabelCell({x, y}))
                return "outside the labels " + at({x, y}) + " is " + name(pixel)
                        + ", neither white nor red";
        }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::redOffTheAxes() const
{
    if (auto size = wrongSize())
        return size;
    for (int y = 0; y < m_picture.height(); ++y)
        for (int x = 0; x < m_picture.width(); ++x) {
            if (m_picture.pixel(x, y) != red)
                continue;
            const bool onAxis = std::any_of(m_axes.begin(), m_axes.end(), [&](const Axis &axis) {
                // One pixel of slack allows for rounding. Under IdentityView (64, 47) is about
                // 0.94 from axis x and passes; (64, 48) is more than 1 from all three axes.
                return distanceToSegment(QPointF(x, y), Origin, axis.end) <= 1.0;
            });
            if (!onAxis)
                return "red at " + at({x, y}) + " lies on no axis";
        }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::gapInAnAxis() const
{
    if (auto size = wrongSize())
        return size;
    // Tested exactly, because the search below would accept a red neighbour in its place.
    if (m_picture.pixel(Origin) != red)
        return "the quarter point " + at(Origin) + " is " + name(m_picture.pixel(Origin))
                + ", not red";
    for (const Axis &axis : m_axes) {
        const QLineF line(Origin, axis.end);
        // Stepping along the longer side visits each column or row once: axis x takes max(128, 46)
        // = 128 steps, and step 64 lies at (128, 69).
        const int steps = std::max(std::abs(axis.end.x() - Origin.x()),
                                   std::abs(axis.end.y() - Origin.y()));
        for (int step = 0; step <= steps; ++step) {
            const QPoint nearest = line.pointAt(double(step) / steps).toPoint();
            // The opaque text cells may cover the line, so points in them prove nothing.
            if (inLabelCell(nearest))
                continue;
            bool covered = false;
            for (int dy = -1; dy <= 1 && !covered; ++dy)
                for (int dx = -1; dx <= 1 && !covered; ++dx) {
                    const QPoint p = nearest + QPoint(dx, dy);
                    // The bounds test comes first because a neighbour may lie outside the picture.
                    covered = m_picture.rect().contains(p) && m_picture.pixel(p) == red;
                }
            if (!covered)
                return std::string("axis ") + axis.label + " has a gap near " + at(nearest);
        }
    }
    return std::nullopt;
}

std::optional<std::string> AxesPicture::badLabel() const
{
    if (auto size = wrongSize())
        return size;
    const QRgb ink = labelInk();
    for (std::size_t i = 0; i < m_axes.size(); ++i) {
        const QRect &cell = m_cells[i];
        const std::string label
                = std::string("label ") + m_axes[i].label + " at " + at(cell.topLeft());
        int inked = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QRgb pixel = m_picture.pixel(x, y);
                if (!isBlendOfWhiteAnd(ink, pixel))
                    return label + ": " + at({x, y}) + " is " + name(pixel)
                            + ", not white, the font's colour " + name(ink) + " or a blend of them";
                inked += isInk(ink, pixel);
            }
        // A cell cut down to nothing skips the loops, leaves the count at 0 and is reported here.
        if (inked < 4)
            return label + ": " + std::to_string(inked) + " pixels in the font's colour "
                    + name(ink) + " in its cell " + std::to_string(cell.width()) + " x "
                    + std::to_string(cell.height());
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
