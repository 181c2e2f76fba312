#pragma once

class TCustomForm;

// The application object's part that each backend provides; the forms'
// bookkeeping around it is shared (Application.cpp).
namespace Backend {

// Connects to the window system. Where that is impossible the program ends
// here, telling the user why in one line, with exit code 1.
void initialize();
// The main form's closing, by any way, is to end runUntilClosed.
void endRunOnClose(TCustomForm &mainForm);
// Shows the main form and handles events until it has closed.
void runUntilClosed(TCustomForm &mainForm);
// After the forms have been destroyed: lets go of the window system.
void release();

} // namespace Backend
