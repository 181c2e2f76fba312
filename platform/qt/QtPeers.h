#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <QImage>
#include <QWidget>

// A control is a widget, which its peer owns.
class ControlPeer
{
public:
    explicit ControlPeer(QWidget *shown)
        : widget(shown)
    { }
    ~ControlPeer() { delete widget; }
    ControlPeer(const ControlPeer &) = delete;
    ControlPeer &operator=(const ControlPeer &) = delete;

    QWidget *const widget;
};

// A canvas draws on a QImage.
class BitmapPeer
{
public:
    QImage image;
};

inline QWidget *widgetOf(const TControl *control)
{
    return control->Peer().widget;
}
