#include "Button.h"
#include "Dom.h"
#include "WebPeers.h"

#include <emscripten/emscripten.h>

// The page's push button was clicked, with the mouse or with Enter or Space.
extern "C" EMSCRIPTEN_KEEPALIVE void axes_clicked(ControlPeer *button)
{
    if (button->onClick)
        button->onClick();
}

TButton::TButton(TComponent *Owner)
    : TControl(Owner, std::make_unique<ControlPeer>(dom_make_button))
{
    Peer().onClick = [this] { Click(); };
}

void TButton::SetCaption(const std::string &caption)
{
    Peer().text = caption;
    dom_set_text(elementOf(this), caption.c_str());
}

std::string TButton::Caption() const
{
    return Peer().text;
}
