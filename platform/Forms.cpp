#include "Forms.h"
#include "Backend.h"
#include "Placement.h"

#include <tuple>

void TCustomForm::Show()
{
    // The stored place was chosen on one large screen; on this desktop's
    // screens the whole frame must stay within reach.
    Backend::showAt(*this, placeFrame(Backend::frameOf(*this), Backend::availableAreas()));
}

void TCustomForm::SetFrameBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    Backend::placeForm(*this, {ALeft, ATop}, clientInside(AWidth, AHeight));
}

namespace {

// The members of the seam's classes that each backend defines, by address:
// the layer links only with a backend that defines every one, and the linker
// names all that are missing at once. Taken in a form class, where the
// form's protected members can be named.
struct BackendMembers : TCustomForm {
    [[gnu::used]] static constexpr std::tuple Members{
            &TControl::Width,
            &TControl::Height,
            &TControl::SetBounds,
            &TControl::SetParent,
            &TControl::SetAccessibleName,
            &TControl::SetAccessibleDescription,
            &BackendMembers::Close,
            &BackendMembers::Caption,
            &BackendMembers::SetCaption,
            &BackendMembers::SetColor,
            &BackendMembers::SetFont,
            &BackendMembers::SetTabOrder,
            &TButton::SetCaption,
            &TButton::Caption,
            &TCanvas::Rectangle,
            &TCanvas::LineTo,
            &TCanvas::TextOut,
            &TCanvas::TextWidth,
            &TCanvas::TextHeight,
            &ColorToRGB,
    };
};

} // namespace
