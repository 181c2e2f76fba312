/*
 * Ties the form's controls and click handlers to its stored description.
 */
#include "MainForm.h"
#include "Axes.h"
#include "MainFormDescription.h"

TForm1::TForm1(TComponent *Owner)
    : TAxesForm(Owner, MainFormDescription)
{
    // These names must match the control names and OnClick entries in MainFormDescription.
    Publish("Image1", Image1);
    Publish("Button1", Button1);
    Publish("Button2", Button2);
    Publish("Button1Click", [this](TObject *Sender) { Button1Click(Sender); });
    Publish("Button2Click", [this](TObject *Sender) { Button2Click(Sender); });
}

void TForm1::Button1Click(TObject *)
{
    Close();
}

void TForm1::Button2Click(TObject *)
{
    ResetViewAndDraw();
}
