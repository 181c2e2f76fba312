#include "Fonts.h"
#include "Text.h"

HFONT makeFont(const TFont &font, int dpi)
{
    // A negative height asks for that character height, as the descriptions
    // measure it. FF_SWISS lets GDI take a plain sans-serif face where the
    // named one is missing.
    return CreateFontW(-MulDiv(font.Height, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, toWide(font.Name).c_str());
}
