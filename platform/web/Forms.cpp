/*
 * Implements forms as page elements, with place, client size, caption and first focus kept in
 * FormPeer. The close box and Close() both end in FormPeer::close. SetTabOrder has to come before
 * showAt if the first control is to have the focus, as showAt reads firstFocus at that moment.
 */
#include "Forms.h"
#include "Backend.h"
#include "Colors.h"
#include "Dom.h"
#include "WebPeers.h"

#include <emscripten/emscripten.h>

namespace {

FormPeer &peerOf(const TCustomForm *form)
{
    return static_cast<FormPeer &>(form->Peer());
}

} // namespace

// The close box of the form's frame was clicked.
extern "C" EMSCRIPTEN_KEEPALIVE void axes_close_requested(ControlPeer *form)
{
    // The pointer is the one handed to dom_make_form, which FormPeer's constructor uses, so the
    // cast down from ControlPeer holds.
    static_cast<FormPeer *>(form)->close();
}

FormPeer::FormPeer()
    : ControlPeer(dom_make_form)
{ }

void FormPeer::close()
{
    // Hidden before onClosed runs, so the owner is told once the window is off the page. The
    // element itself lasts until the peer is destroyed.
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

// The page draws the frame the stored descriptions measure.
ScreenRect Backend::frameOf(const TCustomForm &form)
{
    // Place and size differ in kind: left and top are the frame's corner, width and height the
    // client area without borders or caption.
    const FormPeer &peer = peerOf(&form);
    return frameAround({peer.left, peer.top}, {peer.width, peer.height});
}

// The browser's viewport is the screen. The window is placed once: resizing
// the browser later moves nothing.
std::vector<ScreenRect> Backend::availableAreas()
{
    return {{0, 0, dom_viewport_width(), dom_viewport_height()}};
}

void Backend::showAt(TCustomForm &form, TPoint place)
{
    FormPeer &peer = peerOf(&form);
    // Stored as well as sent to the page, so that frameOf reports the new place afterwards.
    peer.left = place.X;
    peer.top = place.Y;
    dom_show(peer.element, place.X, place.Y);
    // Zero means that no control was put in the tab order, and the focus is left alone.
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
    // The font height is used as a pixel size: a Height of 13 gives "13px".
    dom_set_client_style(form, "font-size", (std::to_string(font.Height) + "px").c_str());
    dom_set_client_style(form, "color", cssColor(font.Color).c_str());
}

void Backend::placeForm(TCustomForm &form, TPoint frameAt, ClientSize client)
{
    FormPeer &peer = peerOf(&form);
    peer.left = frameAt.X;
    peer.top = frameAt.Y;
    peer.width = client.width;
    peer.height = client.height;
    // The peer keeps the client size, but the page needs the outer one, so the frame is worked out
    // here. The client height goes along separately for the area below the caption bar.
    const ScreenRect frame = frameAround(frameAt, client);
    dom_set_frame(peer.element, frame.x, frame.y, frame.width, frame.height, FrameBorder,
                  FrameCaption, client.height);
}

void TCustomForm::SetTabOrder(const std::vector<TControl *> &order)
{
    std::vector<int> elements;
    elements.reserve(order.size());
    for (const TControl *control : order)
        elements.push_back(elementOf(control));
    dom_set_tab_order(elementOf(this), elements.data(), static_cast<int>(elements.size()));
    // Kept for showAt: an order with elements 7 and 9 stores 7, an empty one 0.
    peerOf(this).firstFocus = elements.empty() ? 0 : elements.front();
}
