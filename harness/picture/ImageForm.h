#pragma once

#include "AxesForm.h"

// A main window holding only an image area of the given size: enough for the
// drawing, and any size a test needs.
class ImageForm : public TAxesForm
{
public:
    ImageForm(int width, int height);

private:
    static const TFormDescription &describe(int width, int height);
};
