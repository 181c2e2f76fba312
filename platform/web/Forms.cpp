#include "Forms.h"
#include "Colors.h"
#include "Dom.h"
#include "Placement.h"
#include "WebPeers.h"

#include <emscripten/emscripten.h>

namespace {

// The stored descriptions measure a form by its outer frame, drawn with
// 4-pixel borders and a 19-pixel caption where it was laid out. The page
// draws the same frame.
constexpr int FrameBorder = 4;
constexpr int FrameCaption = 19;

FormPeer &peerOf(const TCustomForm *form)
{
    return static_cast<FormPeer &>(form->Peer());
}

} // namespace

// The close box of the form's frame was clicked.
extern "C" EMSCRIPTEN_KEEPALIVE void axes_close_requested(ControlPeer *form)
{
    static_cast<FormPeer *>(form)->close();
}

FormPeer::FormPeer()
    : ControlPeer(dom_make_form)
{ }

void FormPeer::close()
{
    dom_hide(element);
    if (onClosed)
        onClosed();
}

TCustomForm::TCustomForm(TComponent *Owner)
    : TControl(Owner, std::make_unique<FormPeer>())
{ }

void TCustomForm::Close()
{
    peerOf(this).close();
}

void TCustomForm::Show()
{
    // The stored place was chosen on one large screen; here the browser's
    // viewport is the screen, and the whole frame must stay within it. It is
    // placed once: resizing the browser later moves nothing.
    FormPeer &peer = peerOf(this);
    const ScreenRect frame{peer.left, peer.top, peer.width + 2 * FrameBorder,
                           peer.height + FrameCaption + 2 * FrameBorder};
    const TPoint place = placeFrame(frame, {{0, 0, dom_viewport_width(), dom_viewport_height()}});
    peer.left = place.X;
    peer.top = place.Y;
    dom_show(peer.element, place.X, place.Y);
    if (peer.firstFocus)
        dom_focus(peer.firstFocus);
}

std::string TCustomForm::Caption() const
{
    return peerOf(this).text;
}

void TCustomForm::SetCaption(const std::string &caption)
{
    peerOf(this).text = caption;
    dom_set_text(elementOf(this), caption.c_str());
}

void TCustomForm::SetColor(TColor color)
{
    dom_set_client_style(elementOf(this), "background-color", cssColor(color).c_str());
}

void TCustomForm::SetFont(const TFont &font)
{
    const int form = elementOf(this);
    // "MS Sans Serif" is rarely installed; a plain sans-serif face stands in.
    dom_set_client_style(form, "font-family",
                         ("\"" + std::string(font.Name) + "\", sans-serif").c_str());
    dom_set_client_style(form, "font-size", (std::to_string(font.Height) + "px").c_str());
    dom_set_client_style(form, "color", cssColor(font.Color).c_str());
}

void TCustomForm::SetFrameBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FormPeer &peer = peerOf(this);
    peer.left = ALeft;
    peer.top = ATop;
    peer.width = AWidth - 2 * FrameBorder;
    peer.height = AHeight - FrameCaption - 2 * FrameBorder;
    dom_set_bounds(peer.element, ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::SetTabOrder(const std::vector<TControl *> &order)
{
    std::vector<int> elements;
    elements.reserve(order.size());
    for (const TControl *control : order)
        elements.push_back(elementOf(control));
    dom_set_tab_order(elementOf(this), elements.data(), static_cast<int>(elements.size()));
    peerOf(this).firstFocus = elements.empty() ? 0 : elements.front();
}
