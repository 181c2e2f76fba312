// The window as it appears, and drawing by mouse and keyboard.
#include "AxesOnX.h"
#include "AxesPicture.h"
#include "TestSupport.h"

#include <X11/keysym.h>

#include <QDir>

#include <functional>

namespace {

using AxesWindow = AxesOnX;

// Checks the window's first appearance, a saved screenshot of the drawn picture, and a list of
// mouse and keyboard actions that must each lead to the same picture. The tests start the program
// through the shared fixture and address the window in the stored layout's coordinates. In the
// list, each case carries a function that works on the running fixture; one test body calls it,
// then checks the picture, that the program still runs, and that the exit button ends it.
TEST_F(AxesWindow, OpensAtItsPlaceWithItsClientSize)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(clientGeometry.topLeft(), Layout::ClientPosition);
    EXPECT_EQ(clientGeometry.size(), Layout::ClientSize);
}

TEST_F(AxesWindow, ImageAreaShowsFormBackgroundBeforeFirstDraw)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage framed = waitForPaintedForm();
    ASSERT_FALSE(framed.isNull()) << "cannot read the window\n" << context();
    // Checked before the inside, so that a wrong colour around the image area is reported as such
    // and not as a fault of the area.
    const QImage margin = borderOf(framed);
    ASSERT_EQ(uniformColour(margin), formBackground())
            << "the form around the image area is not all " << colourName(formBackground())
            << "; one pixel of it is " << colourName(margin.pixel(0, 0)) << "\n"
            << context();

    // The grab has a border one pixel wide around the image area, so pixel (1, 1) of it is the
    // area's (0, 0).
    const QImage image = framed.copy(1, 1, Layout::ImageArea.width(), Layout::ImageArea.height());
    QImage background(image.size(), QImage::Format_RGB32);
    background.fill(formBackground());
    EXPECT_FALSE(firstDifference(image, background))
            << "background " << colourName(formBackground()) << "; "
            << describeDifference(image, background);
}

TEST_F(AxesWindow, ScreenshotAfterDrawingShowsPictureInImageArea)
{
    ASSERT_NO_FATAL_FAILURE(start());
    clickOn(Layout::DrawButton);
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());

    // Taken only after expectDrawnPicture() has passed, since the repaint follows the click with
    // some delay.
    const QImage shot = grabClient(Layout::ClientArea);
    ASSERT_EQ(shot.size(), Layout::ClientSize);
    const QString path = QDir(E2E_OUTPUT_DIR).filePath("axes-screenshot.png");
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();

    // A PNG may load in another pixel format, so it is converted before the comparison with the
    // grab.
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(firstDifference(saved, shot)) << describeDifference(saved, shot);
    // The screenshot covers the client area, so the image area's layout rectangle cuts the picture
    // out of it directly.
    EXPECT_EQ(AxesPicture(toRgb32(saved.copy(Layout::ImageArea))).fault(), std::nullopt);
}

// Ways to make the picture; each must draw it, leave the program running and
// let the exit button end it cleanly afterwards.
struct DrawingCase {
    const char *name;
    // Receives the fixture of the running test. It returns void, which lets an action use fatal
    // assertions itself.
    std::function<void(AxesOnX &)> act;
};

void PrintTo(const DrawingCase &c, std::ostream *out)
{
    *out << c.name;
}

class Drawing : public AxesOnX, public testing::WithParamInterface<DrawingCase>
{
};

TEST_P(Drawing, ShowsPictureAndKeepsRunning)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A fatal assertion inside the action only returns from the action; this wrapper stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    // The message is evaluated only when the check fails, that is, when the program has ended and
    // poll() has an ending to describe.
    EXPECT_TRUE(axes->running()) << axes->poll()->describe() << "\n" << context();
    // A running process is not enough: its window must still be on show too.
    EXPECT_TRUE(x->findViewableWindow(Layout::WindowTitle));

    clickOn(Layout::ExitButton);
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after the exit button\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe() << "\n" << context();
    EXPECT_EQ(axes->standardError(), "");
}

// A click at offset from the exit button's top-left, then one on the draw button.
std::function<void(AxesOnX &)> missExitThenDraw(QPoint offset)
{
    // The offset is captured by value, because the returned function is called long after this one
    // has returned.
    return [offset](AxesOnX &run) {
        run.clickAt(Layout::ExitButton.topLeft() + offset);
        run.clickOn(Layout::DrawButton);
    };
}

// Each case's name becomes the last part of its test's name, so names must be unique and hold only
// letters, digits and underscores. The offsets for near misses lie one pixel outside a 75 x 25
// button: its columns are 0 to 74 and its rows 0 to 24, so x = -1 or 75 and y = -1 or 25 are the
// first positions off it.
INSTANTIATE_TEST_SUITE_P(
        AxesWindow, Drawing,
        testing::Values(
                DrawingCase{"DrawButtonCentre",
                            [](AxesOnX &run) { run.clickOn(Layout::DrawButton); }},
                DrawingCase{"DrawButtonTopLeftPixel",
                            [](AxesOnX &run) { run.clickAt(Layout::DrawButton.topLeft()); }},
                DrawingCase{"DrawButtonBottomRightPixel",
                            [](AxesOnX &run) { run.clickAt(Layout::DrawButton.bottomRight()); }},
                DrawingCase{"DrawButtonTwice",
                            [](AxesOnX &run) {
                                run.clickOn(Layout::DrawButton);
                                // Waiting for the first picture keeps the two clicks apart, so the
                                // second one draws over a finished picture.
                                ASSERT_NO_FATAL_FAILURE(run.expectDrawnPicture());
                                run.clickOn(Layout::DrawButton);
                            }},
                DrawingCase{"TabThenReturn",
                            [](AxesOnX &run) {
                                // Tab moves the focus from the exit button to the draw button.
                                run.typeToWindow({XK_Tab, XK_Return});
                            }},
                DrawingCase{"TabThenKeypadEnter",
                            [](AxesOnX &run) {
                                // The keypad's Enter presses the focused button as Return does.
                                run.typeToWindow({XK_Tab, XK_KP_Enter});
                            }},
                DrawingCase{"TabThenSpace",
                            [](AxesOnX &run) {
                                // Space presses the focused button too.
                                run.typeToWindow({XK_Tab, XK_space});
                            }},
                // A click just outside the exit button must not end the program, or
                // the draw button's click after it would find no window.
                DrawingCase{"LeftOfExitButtonThenDrawButton", missExitThenDraw(QPoint(-1, 12))},
                DrawingCase{"RightOfExitButtonThenDrawButton", missExitThenDraw(QPoint(75, 12))},
                DrawingCase{"AboveExitButtonThenDrawButton", missExitThenDraw(QPoint(37, -1))},
                DrawingCase{"BelowExitButtonThenDrawButton", missExitThenDraw(QPoint(37, 25))},
                // A press on the exit button is not yet a click: released off it,
                // it must not end the program.
                DrawingCase{"ExitButtonPressedReleasedBelowItThenDrawButton",
                            [](AxesOnX &run) {
                                // The centre is 12 rows below the button's top, so 30 more gives
                                // row 42, well past its last row, 24.
                                run.dragAt(Layout::ExitButton.center(),
                                           Layout::ExitButton.center() + QPoint(0, 30));
                                // This click also shows that the drag did not end the program, as
                                // it needs a live window to draw in.
                                run.clickOn(Layout::DrawButton);
                            }},
                DrawingCase{"ExitButtonPressedReleasedOnDrawButtonThenDrawButton",
                            [](AxesOnX &run) {
                                // Here the release lands on another button, which must not make
                                // the exit button act either.
                                run.dragAt(Layout::ExitButton.center(),
                                           Layout::DrawButton.center());
                                run.clickOn(Layout::DrawButton);
                            }},
                DrawingCase{"ImageAreaThenDrawButton",
                            [](AxesOnX &run) {
                                // A click on the image area must neither end the program nor keep
                                // the draw button from working.
                                run.clickAt(Layout::ImageArea.center());
                                run.clickOn(Layout::DrawButton);
                            }}),
        [](const testing::TestParamInfo<DrawingCase> &c) { return std::string(c.param.name); });

} // namespace
