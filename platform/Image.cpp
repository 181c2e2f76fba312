/*
 * Pairs an image widget with a canvas made on first use, so that each drawing operation schedules
 * a repaint.
 */
#include "Image.h"
#include "ImageWidget.h"

TImage::TImage(TComponent *Owner)
    : TControl(Owner, new ImageWidget)
    , m_view(static_cast<ImageWidget *>(Widget()))
{ }

TImage::~TImage() = default;

TCanvas *TImage::Canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(m_view->makeBitmap(), [this] { m_view->update(); });
    return m_canvas.get();
}
