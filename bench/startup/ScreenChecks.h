#pragma once

#include "XClient.h"

// What the window shows, read back from the X server: client-area pixels of
// the program's and the baseline's window alike, at the places the window's
// facts give (WindowFacts.h).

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

// The picture after a click on the draw button, whole and right, as the
// tests' checker knows it (AxesPicture). It measures the labels with the
// layer's canvas: a QApplication must be running.
struct PictureCheck {
    bool operator()(XClient &x, XWindow w) const;
};
