#include "MainFormDescription.h"

// Places and sizes in pixels at 96 pixels per inch: the form's are its outer
// frame on the screen, the controls' are relative to its client area.
const TFormDescription MainFormDescription = {
    .Name = "Form1",
    .Caption = "Form1",
    .Left = 858,
    .Top = 117,
    .Width = 663,
    .Height = 444,
    .Color = clBtnFace,
    // A whole TFont, not a nested brace list: for the list GCC 12 keeps one
    // clean-up for the font and another for its name, in case building the
    // controls throws, and at -O3 cannot tell that only one of them runs; it
    // warns that the name may be used uninitialized (-Wmaybe-uninitialized).
    .Font = TFont{.Name = "MS Sans Serif", .Height = 11, .Color = clWindowText},
    .Controls = {
        {.Class = TControlClass::Image, .Name = "Image1",
         .Left = 128, .Top = 40, .Width = 257, .Height = 185,
         .AccessibleName = "Axes",
         .AccessibleDescription = "The x, y and z axes of a coordinate system, drawn in red "
                                  "and labelled, once the draw button has been pressed."},
        {.Class = TControlClass::Button, .Name = "Button1",
         .Left = 328, .Top = 360, .Width = 75, .Height = 25,
         .Caption = "выход", .TabOrder = 0, .OnClick = "Button1Click"},
        {.Class = TControlClass::Button, .Name = "Button2",
         .Left = 248, .Top = 360, .Width = 75, .Height = 25,
         .Caption = "рисовать", .TabOrder = 1, .OnClick = "Button2Click"},
    },
};
