#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>

#include <cstdint>

// How the layer's colours and fonts look in Qt; a system colour as the
// desktop's palette has it now.
QColor toQColor(TColor color);
QColor toQColor(std::uint32_t rgb); // 0xRRGGBB
QFont toQFont(const TFont &font);
