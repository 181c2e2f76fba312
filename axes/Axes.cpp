/*
 * Clears the form's image and draws the axis vectors into it, each multiplied by the view matrix
 * and then mapped to a pixel. Form1 and its Image1 must be set before the first call.
 */
#include "Axes.h"
#include "AxesForm.h"
#include "Mapping.h"

#include <string>
#include <utility>

TAxesForm *Form1 = nullptr;
TMatrix ViewMatrix = {};

std::int32_t WorldToImageX(double c)
{
    return ProjectToPixel(c, Form1->Image1->Width());
}

std::int32_t WorldToImageY(double c)
{
    return ProjectToPixel(c, Form1->Image1->Height());
}

void DrawAxes(TMatrix M)
{
    const std::pair<TVector, std::string> axes[] = {{AxisX, "x"}, {AxisY, "y"}, {AxisZ, "z"}};

    TCanvas *canvas = Form1->Image1->Canvas();
    const int width = Form1->Image1->Width();
    const int height = Form1->Image1->Height();

    // The pen draws the rectangle's outline, so it is white here to leave no frame.
    canvas->Pen->Color = clWhite;
    canvas->Rectangle(0, 0, width, height);
    // This is also the pixel of world -1: for width 257, (-1 + 2) * 257 / 4 is 64.25, cut to 64.
    const int originX = width / 4;
    const int originY = height / 4;
    canvas->MoveTo(originX, originY);
    canvas->Pen->Color = clRed;

    for (const auto &[axis, label] : axes) {
        TVector P;
        MulVectorMatrix(axis, M, P);
        // Parallel projection onto x and y; z and w play no part.
        const std::int32_t X = WorldToImageX(P[0]);
        const std::int32_t Y = WorldToImageY(P[1]);
        canvas->LineTo(X, Y);
        canvas->TextOut(X, Y, label);
        canvas->MoveTo(originX, originY); // the label moved the pen to its right end
    }
}

void ResetViewAndDraw()
{
    ViewMatrix = IdentityMatrix;
    DrawAxes(ViewMatrix);
}
