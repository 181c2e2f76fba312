#pragma once

#include "Controls.h"

#include <string>

// A push button. OnClick gets the button as Sender when it is clicked with the
// mouse, or when Enter, Return or Space is pressed while it has the focus.
class TButton : public TControl
{
public:
    explicit TButton(TComponent *Owner);

    void SetCaption(const std::string &caption);
    std::string Caption() const;

    // What a click, a key or an assistive technology pressing the button
    // does: OnClick, with the button as Sender.
    void Click();

    TNotifyEvent OnClick;
};
