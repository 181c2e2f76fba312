/*
 * Draws the axes on an image form and checks the result pixel by pixel. Before each test the
 * fixture makes one draw request and copies the pixels out. Some tests hand that copy to
 * AxesPicture, whose checks answer nullopt when they find no fault; others draw again and compare
 * the new pixels with the copy or with ends they state themselves.
 */
#include "AsForm1.h"
#include "Axes.h"
#include "AxesPicture.h"
#include "ImageForm.h"
#include "Rgb32Image.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The picture the draw request makes on the image area.
class PictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetViewAndDraw();
        picture = PixelsOf(window.form.Image1);
    }

    AsForm1<ImageForm> window{WindowFacts::ImageSize.width, WindowFacts::ImageSize.height};
    Rgb32Image picture;
};

TEST_F(PictureTest, FillsTheImageArea)
{
    EXPECT_EQ(AxesPicture(picture).wrongSize(), std::nullopt);
}

TEST_F(PictureTest, IsWhiteAndRedOutsideTheLabels)
{
    EXPECT_EQ(AxesPicture(picture).strayColour(), std::nullopt);
}

TEST_F(PictureTest, LinesStartAtTheQuarterPoint)
{
    EXPECT_EQ(picture.pixel(AxesPicture::Origin.X, AxesPicture::Origin.Y), WindowFacts::LineColour);
}

TEST_F(PictureTest, EveryRedPixelLiesOnAnAxis)
{
    EXPECT_EQ(AxesPicture(picture).redOffTheAxes(), std::nullopt);
}

TEST_F(PictureTest, EveryAxisIsDrawnWithoutGapsUpToItsLabel)
{
    EXPECT_EQ(AxesPicture(picture).gapInAnAxis(), std::nullopt);
}

TEST_F(PictureTest, EachLabelIsInTheFontsColourInAnOpaqueCellAtTheEndOfItsAxis)
{
    EXPECT_EQ(AxesPicture(picture).badLabel(), std::nullopt);
}

TEST_F(PictureTest, RepeatedDrawRequestsGiveTheSamePixels)
{
    // Counts from 2 because SetUp already made the first request.
    for (int request = 2; request <= 3; ++request) {
        ResetViewAndDraw();
        ASSERT_EQ(PixelsOf(window.form.Image1), picture)
                << "draw request " << request << " differs";
    }
}

TEST_F(PictureTest, DrawRequestResetsTheViewFirst)
{
    // Moves and stretches the view, so that the picture can match SetUp's only if the request
    // restores the identity before it draws.
    ViewMatrix[3] = {0.5, 0.5, 0, 1};
    ViewMatrix[0][0] = 3;
    ResetViewAndDraw();
    EXPECT_EQ(ViewMatrix, IdentityMatrix);
    EXPECT_EQ(PixelsOf(window.form.Image1), picture);
}

TEST_F(PictureTest, DrawAxesFollowsItsMatrix)
{
    TMatrix shifted = IdentityMatrix;
    // The last row holds the translation: the end of x, at (192, 92) under the identity, is
    // expected at (192 + 32, 92 + 12) = (224, 104).
    shifted[3] = {0.5, 0.25, 0, 1}; // every end moves 32 pixels right, 12 down
    DrawAxes(shifted);
    const AxesPicture::Axes moved{{{"x", {224, 104}}, {"y", {160, 150}}, {"z", {160, 104}}}};
    EXPECT_EQ(AxesPicture(PixelsOf(window.form.Image1), moved).fault(), std::nullopt);
}

} // namespace
