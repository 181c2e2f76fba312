/*
 * Draws on a small image through its canvas, then reads the pixels back and compares them with the
 * expected colours. The fixture starts each of its tests on a red 40 by 30 bitmap with a red pen
 * and a white brush, and a test changes the colours it needs before drawing. The last test makes
 * its own image instead, because the fixture's set-up has already asked for the canvas, and it is
 * that first request which makes the bitmap.
 */
#include "AxesPicture.h"
#include "Image.h"
#include "Rgb32Image.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t red = rgb(255, 0, 0);
constexpr std::uint32_t white = rgb(255, 255, 255);

// A canvas on a bitmap of the given size, painted all red to start with, so
// that every pixel an operation touches shows.
class CanvasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The bounds come before the first call of Canvas, which fixes the bitmap's size; set
        // later, they would not resize it.
        image.SetBounds(0, 0, 40, 30);
        canvas = image.Canvas();
        canvas->Pen->Color = clRed;
        canvas->Brush->Color = clRed;
        // Right and bottom are exclusive, so this covers columns 0 to 39 and rows 0 to 29. Pen and
        // brush are both red, so outline and inside look alike.
        canvas->Rectangle(0, 0, 40, 30);
        canvas->Brush->Color = clWhite;
    }

    Rgb32Image bitmap() { return PixelsOf(&image); }

    TImage image{nullptr};
    TCanvas *canvas = nullptr;
};

TEST_F(CanvasTest, RectangleLeavesItsRightColumnAndBottomRowAlone)
{
    // With the brush already white, outline and fill form one block: columns 2 to 6 and rows 3 to
    // 8, 30 pixels.
    canvas->Pen->Color = clWhite;
    canvas->Rectangle(2, 3, 7, 9);
    const Rgb32Image shown = bitmap();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 9;
            ASSERT_EQ(shown.pixel(x, y), inside ? white : red) << "at " << x << "," << y;
        }
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    canvas->Brush->Color = clWhite;
    canvas->Pen->Color = clRed;
    canvas->Rectangle(0, 0, 40, 30); // clears the start-up fill inside
    const Rgb32Image shown = bitmap();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool border = x == 0 || y == 0 || x == 39 || y == 29;
            ASSERT_EQ(shown.pixel(x, y), border ? red : white) << "at " << x << "," << y;
        }
}

TEST_F(CanvasTest, LineToDrawsFromTheCurrentPositionAndMovesIt)
{
    canvas->Pen->Color = clWhite;
    canvas->MoveTo(5, 10);
    canvas->LineTo(20, 10);
    EXPECT_EQ(canvas->PenPos(), (TPoint{20, 10}));
    const Rgb32Image shown = bitmap();
    // Stops at column 19: the pixel at the end point, 20, is not asserted either way.
    for (int x = 5; x < 20; ++x)
        EXPECT_EQ(shown.pixel(x, 10), white) << "at " << x;
    EXPECT_EQ(shown.pixel(4, 10), red);
    // The rows above and below must stay red, which holds the line to a thickness of one pixel.
    EXPECT_EQ(shown.pixel(12, 9), red);
    EXPECT_EQ(shown.pixel(12, 11), red);
}

TEST_F(CanvasTest, TextOutDrawsAnOpaqueCellAndMovesThePenToItsRightEnd)
{
    const int width = canvas->TextWidth("x");
    const int height = canvas->TextHeight();
    // An empty cell would leave the loop below with no text pixels to check.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 8);

    // Puts the pen away from the text, so that the position checked next can only come from
    // TextOut, in y as well as in x.
    canvas->MoveTo(0, 0);
    canvas->TextOut(10, 5, "x");
    EXPECT_EQ(canvas->PenPos(), (TPoint{10 + width, 5}));

    int ink = 0;
    const Rgb32Image shown = bitmap();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t pixel = shown.pixel(x, y);
            const bool inCell = x >= 10 && x < 10 + width && y >= 5 && y < 5 + height;
            if (!inCell) {
                ASSERT_EQ(pixel, red) << "outside the cell at " << x << "," << y;
                continue;
            }
            // The pen is red: the text must not take its colour.
            ASSERT_TRUE(isBlendOfWhiteAnd(labelInk(), pixel))
                    << "in the cell at " << x << "," << y << ": " << std::hex << pixel;
            ink += isInk(labelInk(), pixel);
        }
    EXPECT_GT(ink, 3) << "no ink of the font's colour in the text cell";

    // A line after the text starts where the text ended.
    canvas->Pen->Color = clWhite;
    // Starting from (10 + width, 5) this is a vertical line, and row 24 lies on it. From another
    // column it would slant and miss that pixel.
    canvas->LineTo(10 + width, 28);
    EXPECT_EQ(bitmap().pixel(10 + width, 24), white);
}

TEST(ImageBitmap, IsMadeAtTheFirstUseOfTheCanvasAndKeepsItsSize)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 20, 10);
    EXPECT_TRUE(PixelsOf(&image).isNull());

    TCanvas *canvas = image.Canvas();
    EXPECT_EQ(PixelsOf(&image).width, 20);
    EXPECT_EQ(PixelsOf(&image).height, 10);

    // Growing the image after the bitmap exists must neither replace the canvas nor resize the
    // bitmap: it stays 20 by 10.
    image.SetBounds(0, 0, 50, 60);
    EXPECT_EQ(image.Canvas(), canvas);
    EXPECT_EQ(PixelsOf(&image).width, 20);
    EXPECT_EQ(PixelsOf(&image).height, 10);
}

} // namespace
