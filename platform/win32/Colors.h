#pragma once

#include "Graphics.h"

#include "WindowsApi.h"

// A layer colour as GDI takes it (0x00BBGGRR), a system colour as the
// desktop's scheme has it now.
COLORREF toColorRef(TColor color);
COLORREF toColorRef(std::uint32_t rgb);
// A system colour's brush, which follows the desktop's scheme as it changes;
// null for a plain colour.
HBRUSH systemBrush(TColor color);
