/*
 * Creates the main form between initializing and running the application.
 */
#include "MainForm.h"

int main()
{
    Application->Initialize();
    Application->CreateForm<TForm1>(Form1);
    Application->Run();
    return 0;
}
