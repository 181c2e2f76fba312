#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>

// How the layer's colours and fonts look in Qt.
QColor toQColor(TColor color);
QFont toQFont(const TFont &font);
