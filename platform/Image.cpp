#include "Image.h"

// The canvas goes first, then the bitmap it draws on, with the peer.
TImage::~TImage() = default;
