#include "Image.h"
#include "Dom.h"
#include "WebPeers.h"

ImagePeer::ImagePeer()
    : ControlPeer(dom_make_canvas)
{ }

TImage::TImage(TComponent *Owner)
    : TControl(Owner, std::make_unique<ImagePeer>())
{ }

TCanvas *TImage::Canvas()
{
    if (!m_canvas) {
        auto &peer = static_cast<ImagePeer &>(Peer());
        peer.bitmap = std::make_unique<BitmapPeer>(peer.element, Width(), Height());
        // The page shows the canvas's raster as it is drawn: nothing to mark.
        m_canvas = std::make_unique<TCanvas>(*peer.bitmap, nullptr);
    }
    return m_canvas.get();
}
