#pragma once

#include <cstdint>
#include <vector>

// Pixels as 0xRRGGBB, row after row from the top-left corner: a picture as
// the tests read it, from whichever window system drew it.
struct Rgb32Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool isNull() const { return width == 0 || height == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t pixel(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                      + static_cast<std::size_t>(x)];
    }
    bool operator==(const Rgb32Image &) const = default;
};

inline constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return static_cast<std::uint32_t>((red << 16) | (green << 8) | blue);
}

class TImage;

// The bitmap an image control shows, copied; null before its first drawing.
Rgb32Image PixelsOf(TImage *image);
