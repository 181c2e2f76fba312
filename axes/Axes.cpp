#include "Axes.h"
#include "AxesForm.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

TAxesForm *Form1 = nullptr;
TMatrix ViewMatrix = {};

namespace {

// ((c + 2) * size) / 4 in extended precision, truncated toward zero. Values
// beyond the pixel range saturate and NaN maps to 0, where a plain conversion
// would be undefined.
std::int32_t worldToImage(double c, int size)
{
    const long double pixel = ((static_cast<long double>(c) + 2) * size) / 4;
    if (std::isnan(pixel))
        return 0;
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (pixel <= lowest)
        return lowest;
    if (pixel >= highest)
        return highest;
    return static_cast<std::int32_t>(pixel);
}

} // namespace

std::int32_t WorldToImageX(double c)
{
    return worldToImage(c, Form1->Image1->Width());
}

std::int32_t WorldToImageY(double c)
{
    return worldToImage(c, Form1->Image1->Height());
}

void DrawAxes(TMatrix M)
{
    const std::pair<TVector, std::string> axes[] = {{AxisX, "x"}, {AxisY, "y"}, {AxisZ, "z"}};

    TCanvas *canvas = Form1->Image1->Canvas();
    const int width = Form1->Image1->Width();
    const int height = Form1->Image1->Height();

    canvas->Pen->Color = clWhite;
    canvas->Rectangle(0, 0, width, height);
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
