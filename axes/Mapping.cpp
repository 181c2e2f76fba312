/*
 * Maps a window coordinate to a pixel: 1 at size 257 gives 192.75, cut to 192.
 */
#include "Mapping.h"
#include "Extended.h"

std::int32_t ProjectToPixel(double c, int size)
{
    return ((Extended(c) + Extended(2.0)) * size / 4).TruncateToInt32();
}
