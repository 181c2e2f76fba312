#pragma once

#include "Graphics.h"

#include "WindowsApi.h"

// The font as GDI makes it, for a screen of the given pixels per inch; the
// caller deletes it.
HFONT makeFont(const TFont &font, int dpi);
