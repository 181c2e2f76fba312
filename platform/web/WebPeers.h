#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <functional>
#include <memory>
#include <string>

// A control is an element of the page, which its peer owns. The layer keeps
// what it sets (place, size, caption) itself rather than reading the page back.
class ControlPeer
{
public:
    // make puts the element in the page for this peer.
    explicit ControlPeer(int (*make)(ControlPeer *peer));
    virtual ~ControlPeer();
    ControlPeer(const ControlPeer &) = delete;
    ControlPeer &operator=(const ControlPeer &) = delete;

    const int element;
    int width = 0; // CSS pixels
    int height = 0;
    std::string text;
    // What a push button does when clicked.
    std::function<void()> onClick;
};

// A top-level window, drawn in the page with its frame.
class FormPeer : public ControlPeer
{
public:
    FormPeer();

    // Hides the window and says so; the close box comes here too.
    void close();

    int left = 0; // the outer frame's place on the page
    int top = 0;
    int firstFocus = 0; // the element that has the focus when it is shown
    std::function<void()> onClosed;
};

// A canvas's raster: device pixels, ratio of them to a CSS pixel, fixed when
// it is made; the page stretches it should the ratio change later.
class BitmapPeer
{
public:
    BitmapPeer(int canvas, int cssWidth, int cssHeight);

    // In device pixels.
    int device(int css) const;

    const int canvas;
    const double ratio;
    // The pen's width in device pixels: one CSS pixel, at least one.
    const int penWidth;
    const int width; // device pixels
    const int height;
};

// The image area: a canvas showing its bitmap once there is one.
class ImagePeer : public ControlPeer
{
public:
    ImagePeer();

    std::unique_ptr<BitmapPeer> bitmap;
};

inline int elementOf(const TControl *control)
{
    return control->Peer().element;
}
