#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>

// How the layer's colours and fonts look in Qt.
QColor toQColor(TColor color);
QFont toQFont(const TFont &font);

// The colour of text drawn on a cell of the given colour. A system text colour
// follows the palette while it reads well there (a WCAG contrast of at least
// 4.5 : 1); otherwise the palette's text colour that stands out most there
// takes its place, or black or white where none of them reads well: a dark
// palette's light text must not vanish on the white raster.
QColor toQTextColor(TColor text, TColor background);
