/*
 * Judges from pixels grabbed off the X server whether a window has reached an expected state. Both
 * checks take their rectangles from WindowFacts, grab one area per look and answer false for a
 * null grab, so a caller can poll them while the window is still coming up. PaintCheck tests a few
 * sampled points and counts dark pixels, whereas PictureCheck hands the whole image area to
 * AxesPicture.
 */
#include "ScreenChecks.h"

#include "AxesPicture.h"
#include "QtBitmaps.h"
#include "WindowFacts.h"

#include <cstdint>

namespace {

struct Rect {
    int x, y, w, h;
};
constexpr Rect rectOf(WindowFacts::Box box)
{
    return {box.x, box.y, box.width, box.height};
}
constexpr Rect DrawButton = rectOf(WindowFacts::Button2.place);
constexpr Rect ExitButton = rectOf(WindowFacts::Button1.place);
constexpr Rect ImageArea = rectOf(WindowFacts::Image1.place);

// The pixels of a rectangle of the window; null if the window is gone.
Rgb32Image pixels(XClient &x, XWindow w, Rect r)
{
    return toRgb32(x.grab(w, QRect(r.x, r.y, r.w, r.h)));
}

bool dark(std::uint32_t p)
{
    // All three channels must be below the limit: 0x5F5F5F counts as dark, 0x600000 does not.
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
}

// The rectangle is in the image's own coordinates and must lie within it, as nothing is clipped
// here.
int countIn(const Rgb32Image &px, Rect r, bool (*test)(std::uint32_t))
{
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += test(px.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

bool PaintCheck::operator()(XClient &x, XWindow w)
{
    // One read covers a strip of background left of the buttons and both buttons.
    constexpr Rect area{DrawButton.x - 10, DrawButton.y,
                        ExitButton.x + ExitButton.w - (DrawButton.x - 10), DrawButton.h};
    const Rgb32Image px = pixels(x, w, area);
    if (px.isNull())
        return false;
    // Column 3 lies in the 10-pixel strip left of the draw button. The colour is kept even when it
    // is wrong, so that the caller can report what was seen.
    lastBackground = px.pixel(3, 12);
    if (lastBackground != face)
        return false;
    // Relative to the grabbed area, where the draw button starts at column 10. The inset of 6 on
    // each side leaves the buttons' edges out of the count, so that dark borders do not pass for a
    // caption.
    const Rect inner[] = {{10 + 6, 6, DrawButton.w - 12, DrawButton.h - 12},
                          {ExitButton.x - area.x + 6, 6, ExitButton.w - 12, ExitButton.h - 12}};
    for (const Rect &r : inner)
        if (countIn(px, r, dark) < 8)
            return false;
    return !wholeForm || imageAreaPainted(x, w);
}

bool PaintCheck::imageAreaPainted(XClient &x, XWindow w) const
{
    constexpr int margin = 3;
    const QImage image = x.grab(w,
                                QRect(ImageArea.x - margin, ImageArea.y - margin,
                                      ImageArea.w + 2 * margin, ImageArea.h + 2 * margin));
    if (image.isNull())
        return false;
    const int right = image.width() - 1, bottom = image.height() - 1;
    // The grab begins margin pixels outside the image area: for an area 200 wide it is 206 wide,
    // with the area in columns 3 to 202 and the form around it in 0 to 2 and 203 to 205.
    const int inLeft = margin, inTop = margin;
    const int inRight = margin + ImageArea.w - 1, inBottom = margin + ImageArea.h - 1;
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
    // The mask drops the alpha byte, which would otherwise spoil the comparison with a plain
    // 0xRRGGBB colour.
    for (const QPoint &p : points)
        if ((image.pixel(p) & 0xFFFFFFu) != face)
            return false;
    return true;
}

bool PictureCheck::operator()(XClient &x, XWindow w) const
{
    const QImage image = x.grab(w, QRect(ImageArea.x, ImageArea.y, ImageArea.w, ImageArea.h));
    return !image.isNull() && !AxesPicture(toRgb32(image)).fault();
}
