#include "Image.h"
#include "ImageWidget.h"
#include "QtPeers.h"

namespace {

ImageWidget *viewOf(const TImage *image)
{
    return static_cast<ImageWidget *>(widgetOf(image));
}

} // namespace

TImage::TImage(TComponent *Owner)
    : TControl(Owner, std::make_unique<ControlPeer>(new ImageWidget))
{ }

TCanvas *TImage::Canvas()
{
    if (!m_canvas) {
        ImageWidget *view = viewOf(this);
        m_canvas = std::make_unique<TCanvas>(view->makeBitmap(), [view] { view->update(); });
    }
    return m_canvas.get();
}
