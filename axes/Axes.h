#pragma once

#include "Geometry.h"

#include <cstdint>

// The view the axes are drawn under; zeros until the first draw request.
extern TMatrix ViewMatrix;

// Image column and row for projected coordinates: the window from -2 to 2
// covers the image area of Form1->Image1, rows growing downward.
std::int32_t WorldToImageX(double c);
std::int32_t WorldToImageY(double c);

// Clears Form1->Image1 to white and draws the x, y and z axes under M, in red
// from the quarter point of the image, each labelled at its end.
void DrawAxes(TMatrix M);

// What the draw button does: the view back to the identity, then the picture.
void ResetViewAndDraw();
