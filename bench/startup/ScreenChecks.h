#pragma once

#include "XClient.h"

// What the window shows where, read back from the X server: client-area
// pixels of the program's and the baseline's window alike.

struct Rect {
    int x, y, w, h;
};
constexpr Rect DrawButton{248, 360, 75, 25};
constexpr Rect ExitButton{328, 360, 75, 25};
constexpr int ImageLeft = 128, ImageTop = 40;
constexpr int ImageWidth = 257, ImageHeight = 185;
constexpr int ClientWidth = 655, ClientHeight = 417;

// The window as first painted: the form's background beside the buttons and
// dark caption pixels inside both of them. Until then the root shows through.
// With wholeForm, also the form's colour all around the image area and in it
// (its corners and middle): under Wine the X window "Form1" is the client
// area, and its child windows paint after the form.
struct PaintCheck {
    unsigned face;
    bool wholeForm = false;
    unsigned lastBackground = 0;

    bool operator()(XClient &x, XWindow w);

private:
    bool imageAreaPainted(XClient &x, XWindow w) const;
};

// The picture after a click on the draw button: red pixels at the lines'
// common origin and where each passes at its middle, dark label pixels in
// each label cell, white fill.
struct PictureCheck {
    bool operator()(XClient &x, XWindow w) const;
};
