// Every way of ending the program ends it with exit code 0 and nothing on
// stdout or stderr.
#include "AxesOnX.h"

#include <X11/keysym.h>

#include <functional>

namespace {

struct EndingCase {
    const char *name;
    std::function<void(AxesOnX &)> act;
};

void PrintTo(const EndingCase &c, std::ostream *out)
{
    *out << c.name;
}

class Quitting : public AxesOnX, public testing::WithParamInterface<EndingCase>
{
};

TEST_P(Quitting, ExitsWithZeroAndSaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running\n" << context();
    EXPECT_TRUE(ending->exited) << ending->describe();
    EXPECT_EQ(ending->exitCode, 0) << ending->describe();
    EXPECT_EQ(axes->standardError(), "");
    EXPECT_EQ(axes->standardOutput(), "");
}

// A click at offset from the draw button's top-left, then Return. If the click
// had hit the button, the focus would be on it and Return would draw again
// instead of pressing the exit button.
std::function<void(AxesOnX &)> missDrawThenReturn(QPoint offset)
{
    return [offset](AxesOnX &run) {
        run.clickAt(Layout::DrawButton.topLeft() + offset);
        run.typeToWindow({XK_Return});
    };
}

INSTANTIATE_TEST_SUITE_P(
        AxesWindow, Quitting,
        testing::Values(
                EndingCase{"ExitButtonCentre",
                           [](AxesOnX &run) { run.clickOn(Layout::ExitButton); }},
                EndingCase{"ExitButtonTopLeftPixel",
                           [](AxesOnX &run) { run.clickAt(Layout::ExitButton.topLeft()); }},
                EndingCase{"ExitButtonBottomRightPixel",
                           [](AxesOnX &run) { run.clickAt(Layout::ExitButton.bottomRight()); }},
                EndingCase{"CloseBox",
                           [](AxesOnX &run) {
                               ASSERT_TRUE(run.x->acceptsDeleteWindow(run.window))
                                       << "WM_PROTOCOLS lacks WM_DELETE_WINDOW";
                               run.x->sendDeleteWindow(run.window);
                           }},
                EndingCase{"ReturnAtStart", [](AxesOnX &run) { run.typeToWindow({XK_Return}); }},
                EndingCase{"KeypadEnterAtStart",
                           [](AxesOnX &run) { run.typeToWindow({XK_KP_Enter}); }},
                EndingCase{"SpaceAtStart", [](AxesOnX &run) { run.typeToWindow({XK_space}); }},
                EndingCase{"TabTabReturn",
                           [](AxesOnX &run) {
                               // A second Tab brings the focus round to the exit button again.
                               run.typeToWindow({XK_Tab, XK_Tab, XK_Return});
                           }},
                EndingCase{"LeftOfDrawButtonThenReturn", missDrawThenReturn(QPoint(-1, 12))},
                EndingCase{"RightOfDrawButtonThenReturn", missDrawThenReturn(QPoint(75, 12))},
                EndingCase{"AboveDrawButtonThenReturn", missDrawThenReturn(QPoint(37, -1))},
                EndingCase{"BelowDrawButtonThenReturn", missDrawThenReturn(QPoint(37, 25))},
                EndingCase{"CloseBoxAfterDrawing",
                           [](AxesOnX &run) {
                               run.clickOn(Layout::DrawButton);
                               ASSERT_NO_FATAL_FAILURE(run.expectDrawnPicture());
                               run.x->sendDeleteWindow(run.window);
                           }}),
        [](const testing::TestParamInfo<EndingCase> &c) { return std::string(c.param.name); });

} // namespace
