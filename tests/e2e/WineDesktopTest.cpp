// The Windows program on desktops other than the test machine's: small
// screens and a high-contrast colour scheme, set up in the test's own prefix.
#include "AxesOnWine.h"
#include "AxesPicture.h"
#include "Contrast.h"
#include "TestSupport.h"

#include <array>

namespace {

// The stored frame does not fit on these screens: it must move the least
// that brings it whole onto the screen, and both buttons must still work.
class WinePlacement : public AxesOnWine, public testing::WithParamInterface<QSize>
{
};

TEST_P(WinePlacement, WholeFrameOnScreenAndButtonsWork)
{
    serverOptions.screen = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    const auto frame = windowFrame();
    ASSERT_TRUE(frame) << "Windows knows no window \"Form1\"";
    const QRect screen(QPoint(0, 0), GetParam());
    EXPECT_TRUE(screen.contains(*frame)) << "frame at " << frame->x() << "," << frame->y() << ", "
                                         << frame->width() << " x " << frame->height();
    // Off the right edge only: moved left to it, the stored top kept.
    EXPECT_EQ(frame->right(), screen.right());
    EXPECT_EQ(frame->top(), WindowFacts::Place.y);

    clickOn(Layout::DrawButton);
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    clickOn(Layout::ExitButton);
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after the exit button\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
}

INSTANTIATE_TEST_SUITE_P(Wine, WinePlacement, testing::Values(QSize(1024, 768), QSize(800, 600)),
                         [](const testing::TestParamInfo<QSize> &size) {
                             return std::to_string(size.param.width()) + "x"
                                     + std::to_string(size.param.height());
                         });

// Windows' "High Contrast Black": light text on a black face. The form and
// its buttons take the scheme's colours; the labels stay dark on the white
// image area.
class WineHighContrast : public AxesOnWine
{
protected:
    void setHighContrastScheme()
    {
        const std::array<std::pair<const char *, const char *>, 8> scheme{{
                {"ButtonFace", "0 0 0"},
                {"ButtonText", "255 255 255"},
                {"Window", "0 0 0"},
                {"WindowText", "255 255 255"},
                {"Menu", "0 0 0"},
                {"MenuText", "255 255 255"},
                {"ButtonHilight", "255 255 255"},
                {"ButtonShadow", "255 255 255"},
        }};
        for (const auto &[name, value] : scheme)
            ASSERT_NO_FATAL_FAILURE(
                    setRegistryValue("HKCU\\Control Panel\\Colors", name, "REG_SZ", value));
    }
};

TEST_F(WineHighContrast, FormTakesTheSchemeAndLabelsStayLegible)
{
    ASSERT_NO_FATAL_FAILURE(startWine());
    ASSERT_NO_FATAL_FAILURE(setHighContrastScheme());
    // A running prefix keeps the colours it started with, as a Windows login does.
    ASSERT_TRUE(endPrefix());
    const auto face = systemColour(COLOR_BTNFACE);
    ASSERT_EQ(face, std::optional<QRgb>(qRgb(0, 0, 0) & 0xFFFFFFu))
            << "the scheme did not reach Windows";
    formColour = *face;
    ASSERT_NO_FATAL_FAILURE(launchProgram());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << "the form is not black\n" << context();

    clickOn(Layout::DrawButton);
    QImage picture;
    std::optional<std::string> fault;
    pollUntil(
            [&] {
                picture = grabClient(Layout::ImageArea);
                const AxesPicture drawn(toRgb32(picture));
                fault = drawn.strayColour();
                if (!fault)
                    fault = drawn.gapInAnAxis();
                if (!fault)
                    fault = drawn.redOffTheAxes();
                return !fault;
            },
            Limits::Repaint, std::chrono::milliseconds(20));
    ASSERT_FALSE(fault) << *fault << "\n" << context();
    for (const AxesPicture::Axis &axis : AxesPicture::IdentityView) {
        const AxesPicture::Cell cell = AxesPicture::cellAt(axis.end, axis.label);
        EXPECT_GT(legiblePixels(picture, QRect(cell.x, cell.y, cell.width, cell.height)), 3)
                << "label " << axis.label << " cannot be read on the white image area";
    }
}

} // namespace
