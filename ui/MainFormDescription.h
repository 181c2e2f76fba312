#pragma once

#include "FormDescription.h"

// The main window as stored data; see MainFormDescription.cpp.
extern const TFormDescription MainFormDescription;
