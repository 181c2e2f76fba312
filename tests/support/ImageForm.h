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

// Makes an ImageForm the program's Form1 for the lifetime of this object.
class ImageFormAsForm1
{
public:
    ImageFormAsForm1(int width, int height);
    ~ImageFormAsForm1();
    ImageFormAsForm1(const ImageFormAsForm1 &) = delete;
    ImageFormAsForm1 &operator=(const ImageFormAsForm1 &) = delete;

    ImageForm form;

private:
    TAxesForm *saved;
};
