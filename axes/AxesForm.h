#pragma once

#include "Forms.h"

// The main window as the drawing reaches it: a form with the image area
// Image1. The program's window class derives from it, so the drawing needs no
// more of the window than this.
class TAxesForm : public TForm
{
public:
    TImage *Image1 = nullptr;

protected:
    using TForm::TForm;
};

// The program-wide reference to the main window, set when it is made.
extern TAxesForm *Form1;
