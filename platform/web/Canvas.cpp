#include "Colors.h"
#include "Dom.h"
#include "Graphics.h"
#include "PenLine.h"
#include "TextColor.h"
#include "WebPeers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// The colour as it is now: a system colour is looked up once per operation.
std::string rasterColor(TColor color)
{
    return cssColor(ColorToRGB(color));
}

void fill(const BitmapPeer &bitmap, int x, int y, int width, int height, const std::string &color)
{
    const DomRect rect{x, y, width, height};
    dom_fill_rects(bitmap.canvas, &rect, 1, color.c_str());
}

// The text in the font at the raster's resolution, in device pixels.
DomTextMetrics measure(const BitmapPeer &bitmap, const TFont &font, const std::string &text)
{
    DomTextMetrics metrics{};
    dom_measure_text(bitmap.canvas, text.c_str(), font.Name, font.Height * bitmap.ratio, &metrics);
    return metrics;
}

// The text's cell, as tall as the font, in device pixels.
int cellHeight(const DomTextMetrics &metrics)
{
    return rounded(metrics.ascent) + rounded(metrics.descent);
}

} // namespace

BitmapPeer::BitmapPeer(int element, int cssWidth, int cssHeight)
    : canvas(element)
    , ratio(dom_pixel_ratio())
    , penWidth(std::max(1, rounded(ratio)))
    , width(device(cssWidth))
    , height(device(cssHeight))
{
    dom_canvas_size(canvas, width, height);
    fill(*this, 0, 0, width, height, rasterColor(clWhite));
}

int BitmapPeer::device(int css) const
{
    return rounded(css * ratio);
}

// Everything is drawn in whole device pixels, so that nothing is blended but
// the glyphs' edges: lines and cells are exactly where the Linux program has
// them, and sharp at any ratio.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (X2 <= X1 || Y2 <= Y1)
        return;
    const BitmapPeer &b = m_bitmap;
    const int left = b.device(X1);
    const int top = b.device(Y1);
    const int width = b.device(X2) - left;
    const int height = b.device(Y2) - top;
    const int pen = std::min({b.penWidth, width, height});
    fill(b, left, top, width, height, rasterColor(Brush->Color));
    const DomRect outline[] = {{left, top, width, pen},
                               {left, top + height - pen, width, pen},
                               {left, top, pen, height},
                               {left + width - pen, top, pen, height}};
    dom_fill_rects(b.canvas, outline, 4, rasterColor(Pen->Color).c_str());
    changed();
}

void TCanvas::LineTo(int X, int Y)
{
    const BitmapPeer &b = m_bitmap;
    // A pen wider than a device pixel is a square drawn along the line.
    const int across = b.penWidth - 1;
    const std::vector<PixelRun> runs = penLine({b.device(m_penPos.X), b.device(m_penPos.Y)},
                                               {b.device(X), b.device(Y)}, b.width, b.height);
    std::vector<DomRect> rects;
    rects.reserve(runs.size());
    for (const PixelRun &run : runs) {
        const int along = run.length + across;
        rects.push_back(run.vertical ? DomRect{run.x, run.y, b.penWidth, along}
                                     : DomRect{run.x, run.y, along, b.penWidth});
    }
    dom_fill_rects(b.canvas, rects.data(), static_cast<int>(rects.size()),
                   rasterColor(Pen->Color).c_str());
    m_penPos = {X, Y};
    changed();
}

void TCanvas::TextOut(int X, int Y, const std::string &Text)
{
    const BitmapPeer &b = m_bitmap;
    const DomTextMetrics metrics = measure(b, *Font, Text);
    const int x = b.device(X);
    const int y = b.device(Y);
    fill(b, x, y, rounded(metrics.width), cellHeight(metrics), rasterColor(Brush->Color));
    dom_fill_text(b.canvas, x, y + rounded(metrics.ascent), Text.c_str(), Font->Name,
                  Font->Height * b.ratio,
                  cssColor(LegibleTextColor(Font->Color, Brush->Color)).c_str());
    m_penPos = {X + rounded(metrics.width / b.ratio), Y};
    changed();
}

int TCanvas::TextWidth(const std::string &Text) const
{
    const BitmapPeer &b = m_bitmap;
    return rounded(measure(b, *Font, Text).width / b.ratio);
}

int TCanvas::TextHeight() const
{
    const BitmapPeer &b = m_bitmap;
    return rounded(cellHeight(measure(b, *Font, "")) / b.ratio);
}
