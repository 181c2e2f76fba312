#pragma once

#include "AxesForm.h"

// The program's window: the image area with the draw and exit buttons below it.
class TForm1 : public TAxesForm
{
public:
    explicit TForm1(TComponent *Owner);

    TButton *Button1 = nullptr; // "выход"
    TButton *Button2 = nullptr; // "рисовать"

    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
};
