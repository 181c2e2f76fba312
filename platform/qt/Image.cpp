/*
 * Shows a TImage through an ImageWidget, which holds the bitmap that drawing goes to.
 */
#include "Image.h"
#include "Backend.h"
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

Backend::Bitmap Backend::makeBitmap(TImage &image)
{
    ImageWidget *view = viewOf(&image);
    // The callback schedules a repaint after drawing. It holds a plain pointer, so it must not
    // outlive the image.
    return {view->makeBitmap(), [view] { view->update(); }};
}
