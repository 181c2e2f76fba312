#include "Image.h"
#include "Backend.h"
#include "Dom.h"
#include "WebPeers.h"

ImagePeer::ImagePeer()
    : ControlPeer(dom_make_canvas)
{ }

TImage::TImage(TComponent *Owner)
    : TControl(Owner, std::make_unique<ImagePeer>())
{ }

Backend::Bitmap Backend::makeBitmap(TImage &image)
{
    auto &peer = static_cast<ImagePeer &>(image.Peer());
    peer.bitmap = std::make_unique<BitmapPeer>(peer.element, image.Width(), image.Height());
    // The page shows the canvas's raster as it is drawn: nothing to mark.
    return {*peer.bitmap, nullptr};
}
