#pragma once

#include "Graphics.h"

#include <cstdint>

// The colour text is drawn in on a cell of the given colour, as 0xRRGGBB. A
// system text colour follows the palette while it reads well there (a WCAG
// contrast of at least 4.5 : 1); otherwise the palette's text colour that
// stands out most there takes its place, or black or white where none of
// them reads well: a dark palette's light text must not vanish on the white
// raster. A plain colour is drawn as it is.
std::uint32_t LegibleTextColor(TColor text, TColor background);
