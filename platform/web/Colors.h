#pragma once

#include "Graphics.h"

#include <cstdint>
#include <string>

// A layer colour as CSS writes it. A system colour goes by its CSS name, so
// that the page's elements follow the browser's scheme as it changes.
std::string cssColor(TColor color);
std::string cssColor(std::uint32_t rgb);
