#include "Forms.h"

// A window 40 pixels wider and 40 taller than the program's, with one button
// at the foot of its client area: the page must take the window's client area
// from the description it is made from (test_client_area.py).
namespace {

const TFormDescription TallFormDescription = {
    .Name = "Form1",
    .Caption = "Form1",
    .Left = 858,
    .Top = 117,
    .Width = 703,
    .Height = 484,
    .Controls = {
        {.Class = TControlClass::Button, .Name = "Button1",
         .Left = 328, .Top = 400, .Width = 75, .Height = 25,
         .Caption = "выход", .TabOrder = 0},
    },
};

class TTallForm : public TForm
{
public:
    explicit TTallForm(TComponent *Owner)
        : TForm(Owner, TallFormDescription)
    { }
};

TTallForm *TallForm = nullptr;

} // namespace

int main()
{
    Application->Initialize();
    Application->CreateForm<TTallForm>(TallForm);
    Application->Run();
    return 0;
}
