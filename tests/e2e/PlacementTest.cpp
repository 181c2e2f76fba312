// The window on screens other than the test machine's: smaller, scaled, and
// under a window manager. The whole frame stays on the screen, moved the least
// from its stored place, and both buttons do their jobs.
#include "AxesOnX.h"

#include <QRect>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each case pairs a screen, window manager, X resources and environment with the scale and frame
// position they must lead to. The test copies the settings into the fixture before start(),
// measures the window once it is painted, then clicks both buttons and waits for the program to
// end. The name also becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
struct PlacementCase {
    const char *name;
    QSize screen;
    bool windowManager;
    std::string resources;
    std::vector<std::pair<std::string, std::string>> environment;
    int scale; // device pixels per pixel of the stored layout
    QPoint frameAt; // where the frame's top-left corner belongs, in device pixels
};

// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class Placement : public AxesOnX, public testing::WithParamInterface<PlacementCase>
{
};

// Counts exact matches only: a red blended with its surroundings, such as 255,10,10, does not
// count.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    return count;
}

TEST_P(Placement, WholeFrameOnScreenAndButtonsWork)
{
    const PlacementCase &c = GetParam();
    serverOptions.screen = c.screen;
    serverOptions.windowManager = c.windowManager;
    serverOptions.resources = c.resources;
    programEnvironment = c.environment;
    scale = c.scale;
    ASSERT_NO_FATAL_FAILURE(start());
    // A window manager may still be settling the frame when the window shows.
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    // Read only now, so that it is the place after any settling. An unknown window gives a null
    // rectangle, whose 0 x 0 size fails the check below.
    clientGeometry = x->rootGeometry(window).value_or(QRect());

    EXPECT_EQ(clientGeometry.size(), Layout::ClientSize * c.scale);
    const auto frame = x->frameGeometry(window);
    ASSERT_TRUE(frame) << context();
    const QRect screen(QPoint(0, 0), c.screen);
    EXPECT_TRUE(screen.contains(*frame))
            << "frame " << frame->x() << "," << frame->y() << " " << frame->width() << "x"
            << frame->height() << " leaves the " << c.screen.width() << "x" << c.screen.height()
            << " screen";
    // Lying on the screen is not enough, as many places do; this pins the one that needs the
    // smallest move.
    EXPECT_EQ(std::pair(frame->x(), frame->y()), std::pair(c.frameAt.x(), c.frameAt.y()));

    clickOn(Layout::DrawButton);
    if (c.scale == 1) {
        ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    } else {
        const QRect image(Layout::ImageArea.topLeft() * c.scale,
                          Layout::ImageArea.size() * c.scale);
        // Each poll grabs the area anew, since the repaint comes some time after the click.
        EXPECT_TRUE(pollUntil([&] { return redPixels(grabClient(image)) > 100; }, Limits::Repaint))
                << "no axes drawn after a click on the draw button\n"
                << context();
    }
    clickOn(Layout::ExitButton);
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after the exit button\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
    EXPECT_EQ(axes->standardError(), "");
}

// Twice the usual 96 dpi, hence scale 2 in the cases that use it.
const std::string DoubleDpi = "Xft.dpi:\t192\n";
const std::vector<std::pair<std::string, std::string>> ScaleFactor2 = {{"QT_SCALE_FACTOR", "2"}};

// Unscaled, the frame is 663 x 444 with its stored top at 117. On 1024 x 768 the left edge moves
// to 1024 - 663 = 361, and the top stays because 117 + 444 = 561 fits. Doubled on 1920 x 1080, the
// top would be 234, but 234 + 888 = 1122 is too low, so it rises to 1080 - 888 = 192.
INSTANTIATE_TEST_SUITE_P(
        AxesWindow, Placement,
        testing::Values(
                PlacementCase{"FullHd", {1920, 1080}, false, {}, {}, 1, Layout::ClientPosition},
                PlacementCase{
                        "FullHdOpenbox", {1920, 1080}, true, {}, {}, 1, Layout::ClientPosition},
                PlacementCase{"Xga", {1024, 768}, false, {}, {}, 1, {361, 117}},
                PlacementCase{"XgaOpenbox", {1024, 768}, true, {}, {}, 1, {361, 117}},
                PlacementCase{"Svga", {800, 600}, false, {}, {}, 1, {137, 117}},
                PlacementCase{"SvgaOpenbox", {800, 600}, true, {}, {}, 1, {137, 117}},
                // At 192 dpi Qt doubles everything: the frame is 1326 x 888 device pixels.
                PlacementCase{
                        "LaptopXftDpi192", {2560, 1600}, false, DoubleDpi, {}, 2, {1234, 234}},
                PlacementCase{"LaptopXftDpi192Openbox",
                              {2560, 1600},
                              true,
                              DoubleDpi,
                              {},
                              2,
                              {1234, 234}},
                PlacementCase{"LaptopScaleFactor2",
                              {2560, 1600},
                              false,
                              {},
                              ScaleFactor2,
                              2,
                              {1234, 234}},
                PlacementCase{"FullHdScaleFactor2",
                              {1920, 1080},
                              false,
                              {},
                              ScaleFactor2,
                              2,
                              {594, 192}}),
        [](const testing::TestParamInfo<PlacementCase> &c) { return std::string(c.param.name); });

} // namespace
