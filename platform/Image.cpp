#include "Image.h"
#include "Backend.h"

// The canvas goes first, then the bitmap it draws on, with the peer.
TImage::~TImage() = default;

TCanvas *TImage::Canvas()
{
    if (!m_canvas) {
        Backend::Bitmap bitmap = Backend::makeBitmap(*this);
        m_canvas = std::make_unique<TCanvas>(bitmap.peer, std::move(bitmap.onChange));
    }
    return m_canvas.get();
}
