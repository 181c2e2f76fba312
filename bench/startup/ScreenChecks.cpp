/*
 * Decides from pixels read back from the X server whether the window has been painted and whether
 * the picture has been drawn. Both checks grab an area, turn it into a flat row-by-row list and
 * count dark or red pixels in small rectangles relative to that area. They return false on a
 * failed grab as on a wrong pixel, so a caller can simply ask again until they hold.
 */
#include "ScreenChecks.h"

#include <cstddef>
#include <vector>

namespace {

// 0xRRGGBB pixels of a rectangle of the window, row after row.
std::vector<unsigned> pixels(XClient &x, XWindow w, Rect r)
{
    // A failed grab gives an empty list, which callers must test before indexing.
    const QImage image = x.grab(w, QRect(r.x, r.y, r.w, r.h));
    std::vector<unsigned> out;
    if (image.isNull())
        return out;
    out.reserve(static_cast<std::size_t>(r.w * r.h));
    for (int row = 0; row < r.h; ++row)
        for (int column = 0; column < r.w; ++column)
            out.push_back(image.pixel(column, row) & 0xFFFFFFu);
    return out;
}

// All three channels must be low, so the red of a line never counts as caption or label text.
bool dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
}

bool red(unsigned p)
{
    return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
}

// Counts the pixels of r that pass the test. r is relative to the grabbed area and must lie within
// it, since nothing is clipped; stride is that area's width.
int countIn(const std::vector<unsigned> &px, int stride, Rect r, bool (*test)(unsigned))
{
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += test(px[static_cast<std::size_t>(y * stride + x)]) ? 1 : 0;
    return n;
}

} // namespace

bool PaintCheck::operator()(XClient &x, XWindow w)
{
    // One read covers a strip of background left of the buttons and both buttons.
    constexpr Rect area{DrawButton.x - 10, DrawButton.y,
                        ExitButton.x + ExitButton.w - (DrawButton.x - 10), DrawButton.h};
    const auto px = pixels(x, w, area);
    if (px.empty())
        return false;
    // Column 3, row 12 of the area lies in the ten-pixel strip left of the draw button. The colour
    // is stored before it is compared, so it can be looked up after a mismatch.
    lastBackground = px[static_cast<std::size_t>(12 * area.w + 3)];
    if (lastBackground != face)
        return false;
    // Six pixels are cut from every side to keep the button borders out of the count. The first 10
    // is the strip's width, which puts the draw button at column 10 of the area.
    const Rect inner[] = {{10 + 6, 6, DrawButton.w - 12, DrawButton.h - 12},
                          {ExitButton.x - area.x + 6, 6, ExitButton.w - 12, ExitButton.h - 12}};
    for (const Rect &r : inner)
        if (countIn(px, area.w, r, dark) < 8)
            return false;
    return !wholeForm || imageAreaPainted(x, w);
}

bool PaintCheck::imageAreaPainted(XClient &x, XWindow w) const
{
    constexpr int margin = 3;
    const QImage image = x.grab(w,
                                QRect(ImageLeft - margin, ImageTop - margin,
                                      ImageWidth + 2 * margin, ImageHeight + 2 * margin));
    if (image.isNull())
        return false;
    const int right = image.width() - 1, bottom = image.height() - 1;
    const int inLeft = margin, inTop = margin;
    // The grab is 263 by 191 with the margin, so the image area takes columns 3 to 259 and rows 3
    // to 187.
    const int inRight = margin + ImageWidth - 1, inBottom = margin + ImageHeight - 1;
    const int midX = image.width() / 2, midY = image.height() / 2;
    const QPoint points[] = {// around
                             {0, 0},
                             {midX, 0},
                             {right, 0},
                             {0, midY},
                             {right, midY},
                             {0, bottom},
                             {midX, bottom},
                             {right, bottom},
                             // inside
                             {inLeft, inTop},
                             {inRight, inTop},
                             {midX, midY},
                             {inLeft, inBottom},
                             {inRight, inBottom}};
    for (const QPoint &p : points)
        if ((image.pixel(p) & 0xFFFFFFu) != face)
            return false;
    return true;
}

bool PictureCheck::operator()(XClient &x, XWindow w) const
{
    // Image-relative: the area read, then what must be found in it.
    constexpr int left = 62, top = 44;
    // Columns 62 to 201 and rows 44 to 153 of the image, just enough for the rectangles tested
    // below.
    constexpr Rect area{ImageLeft + left, ImageTop + top, 202 - left, 154 - top};
    const auto px = pixels(x, w, area);
    if (px.empty())
        return false;
    // Turns image coordinates into positions in px: (150, 62) becomes column 88, row 18.
    auto at = [&](int ix, int iy) { return Rect{ix - left, iy - top, 0, 0}; };
    // Three by three pixels, so a line drawn one pixel off by rounding is still found.
    auto around = [&](int ix, int iy) {
        Rect r = at(ix - 1, iy - 1);
        r.w = r.h = 3;
        return r;
    };
    auto cell = [&](int ix, int iy) {
        Rect r = at(ix, iy);
        r.w = 8;
        r.h = 13;
        return r;
    };
    // A point clear of the lines and labels, so it is white only once the background has been
    // filled.
    const Rect white = at(150, 62);
    if (px[static_cast<std::size_t>(white.y * area.w + white.x)] != 0xFFFFFF)
        return false;
    // Middles of the lines from (64,46) to (192,92), (128,138) and (128,92).
    for (const Rect &r : {around(64, 46), around(128, 69), around(96, 92), around(96, 69)})
        if (countIn(px, area.w, r, red) < 1)
            return false;
    // Labels are drawn with their top left corner at the line's end, so each cell starts at an end
    // point.
    for (const Rect &r : {cell(192, 92), cell(128, 138), cell(128, 92)})
        if (countIn(px, area.w, r, dark) < 3)
            return false;
    return true;
}
