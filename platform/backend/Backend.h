#pragma once

#include "Placement.h"

#include <cstdint>
#include <functional>
#include <vector>

class BitmapPeer;
class TCustomForm;
class TImage;

// What a backend defines, in one list: the functions below; the members of
// the seam's classes that BackendMembers (Forms.cpp) names, and the
// constructors of TCustomForm, TButton and TImage; and the peers, in a header
// of its own: class ControlPeer (what a control is on the screen; deleting it
// takes the control off) and class BitmapPeer (what a canvas draws on). The
// rest of the layer is shared (platform/*.cpp) and calls these.
namespace Backend {

// The application object's part; the forms' bookkeeping around it is
// shared (Application.cpp).

// Connects to the window system. Where that is impossible the program ends
// here, telling the user why in one line, with exit code 1.
void initialize();
// The main form's closing, by any way, is to end runUntilClosed.
void endRunOnClose(TCustomForm &mainForm);
// Handles events until the main form, just shown, has closed.
void runUntilClosed(TCustomForm &mainForm);
// After the forms have been destroyed: lets go of the window system.
void release();

// A form's place on the screen; the frame's arithmetic and the placement rule
// around them are shared (Forms.cpp, Placement.cpp).

// Puts the form's frame's top-left corner at frameAt, around a client area of
// that size at 96 pixels per inch; the frame is this desktop's.
void placeForm(TCustomForm &form, TPoint frameAt, ClientSize client);
// The form's frame where it is now: as this desktop draws it, or where that
// is unknown until the window is shown, frameAround its client area.
ScreenRect frameOf(const TCustomForm &form);
// The areas of this desktop's screens that a window may take.
std::vector<ScreenRect> availableAreas();
// Moves the form's frame to place, shows it and gives the first control in
// its tab order the focus.
void showAt(TCustomForm &form, TPoint place);

// An image's bitmap, which its canvas draws on (Image.cpp).
struct Bitmap {
    BitmapPeer &peer;
    std::function<void()> onChange; // shows what was drawn; may be empty
};
// Makes the image's bitmap at the control's size now, at the screen's
// resolution, white.
Bitmap makeBitmap(TImage &image);

} // namespace Backend

// The palette's other text colours, to stand in for a system text colour
// that does not read (LegibleTextColor, TextColor.cpp).
std::vector<std::uint32_t> PaletteTextColors();
