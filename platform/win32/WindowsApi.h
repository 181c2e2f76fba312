#pragma once

#include <windows.h>

// windows.h maps TextOut to TextOutW by a macro, which would rename the
// canvas's own TextOut; GDI's is called by its full name.
#undef TextOut
