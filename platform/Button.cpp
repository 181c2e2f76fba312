/*
 * Passes a click on to OnClick; without a handler nothing happens.
 */
#include "Button.h"

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}
