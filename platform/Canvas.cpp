#include "Graphics.h"

#include <utility>

// What a canvas keeps for itself; the drawing is the backend's.
TCanvas::TCanvas(BitmapPeer &bitmap, std::function<void()> onChange)
    : m_bitmap(bitmap)
    , m_onChange(std::move(onChange))
{ }

void TCanvas::MoveTo(int X, int Y)
{
    m_penPos = {X, Y};
}

void TCanvas::changed()
{
    if (m_onChange)
        m_onChange();
}
