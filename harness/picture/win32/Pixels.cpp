/*
 * Copies an image control's pixels straight out of its bitmap's memory, with the top byte cleared.
 */
#include "Image.h"
#include "Rgb32Image.h"
#include "Win32Peers.h"

Rgb32Image PixelsOf(TImage *image)
{
    const auto &peer = static_cast<const ImagePeer &>(image->Peer());
    if (!peer.bitmap)
        return {};
    const BitmapPeer &bitmap = *peer.bitmap;
    // GDI may batch drawing calls; pending ones must finish before the bits are read.
    GdiFlush();
    Rgb32Image pixels{bitmap.width, bitmap.height, {}};
    const std::size_t count
            = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    pixels.pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels.pixels.push_back(bitmap.bits[i] & 0xFFFFFFu);
    return pixels;
}
