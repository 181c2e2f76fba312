// The Windows program under Wine: the same window, picture, keys and endings
// as on Linux, read back from the X server that Wine's windows are shown on.
#include "AxesOnWine.h"
#include "AxesPicture.h"
#include "Pictures.h"
#include "TestSupport.h"

#include <X11/keysym.h>

#include <QDir>

#include <functional>

namespace {

using WineWindow = AxesOnWine;

// The pixels just outside a rectangle, and those along its own edge.
QImage ringAround(AxesOnX &run, QRect area)
{
    return borderOf(run.grabClient(area.adjusted(-1, -1, 1, 1)));
}

TEST_F(WineWindow, OpensAtItsStoredPlaceWithItsClientSize)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    EXPECT_EQ(clientGeometry.size(), Layout::ClientSize);
    const auto frame = windowFrame();
    ASSERT_TRUE(frame) << "Windows knows no window \"Form1\"";
    EXPECT_EQ(frame->topLeft(), toQPoint(WindowFacts::Place));
    EXPECT_TRUE(frame->contains(clientGeometry))
            << "the client area lies outside the frame at " << frame->x() << "," << frame->y();
}

// With no X server, Wine has no window to give the program: it cannot start,
// says so in a message box that Wine cannot show either, and ends with exit
// code 1, neither crashing nor waiting. (The X server is the teardown's.)
TEST_F(WineWindow, WithoutADisplayEndsWithOne)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::vector<std::string> noDisplay{"DISPLAY"};
    const auto booted = runInPrefix({"wineboot", "-i"}, std::chrono::minutes(3), noDisplay);
    ASSERT_TRUE(booted && booted->exited && booted->exitCode == 0)
            << "wineboot: " << (booted ? booted->describe() : "still running after 3 minutes");
    const auto ending = runInPrefix({program}, std::chrono::seconds(60), noDisplay);
    ASSERT_TRUE(ending) << "still running a minute after starting without a display";
    EXPECT_TRUE(ending->exited) << ending->describe();
    EXPECT_EQ(ending->exitCode, 1) << ending->describe();
}

TEST_F(WineWindow, ImageAreaShowsTheFormsColourBeforeTheFirstDraw)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << "cannot read the window\n" << context();
    // The form and its children paint one after the other.
    QImage framed;
    QImage background(Layout::ImageWithMargin.size(), QImage::Format_RGB32);
    background.fill(formColour);
    pollUntil(
            [&] {
                framed = grabClient(Layout::ImageWithMargin);
                return !firstDifference(framed, background);
            },
            Limits::Repaint, std::chrono::milliseconds(20));
    EXPECT_FALSE(firstDifference(framed, background))
            << "the form's colour is " << colourName(formColour) << "; "
            << describeDifference(framed, background);
}

TEST_F(WineWindow, ButtonsStandAtTheirPlaces)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    for (const QRect &button : {Layout::DrawButton, Layout::ExitButton}) {
        const QImage outside = ringAround(*this, button);
        EXPECT_EQ(uniformColour(outside), formColour)
                << "around the button at " << button.x() << "," << button.y();
        // A push button's edges are drawn in its own shades, on every side.
        const QImage face = grabClient(button);
        for (const QRect &edge : {QRect(0, 0, button.width(), 1), QRect(0, 0, 1, button.height()),
                                  QRect(0, button.height() - 1, button.width(), 1),
                                  QRect(button.width() - 1, 0, 1, button.height())})
            EXPECT_NE(uniformColour(face.copy(edge)), formColour)
                    << "the button at " << button.x() << "," << button.y() << " has no edge at "
                    << edge.x() << "," << edge.y();
    }
}

TEST_F(WineWindow, DrawButtonShowsThePictureAndASecondClickKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    clickOn(Layout::DrawButton);
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    EXPECT_EQ(uniformColour(ringAround(*this, Layout::ImageArea)), formColour);
    const QImage first = grabClient(Layout::ImageArea);

    const QImage shot = grabClient(Layout::ClientArea);
    EXPECT_TRUE(shot.save(QDir(E2E_OUTPUT_DIR).filePath("axes-wine-screenshot.png"), "PNG"));

    // A repaint follows a draw within milliseconds; a second picture that
    // differed would show long before this watch ends.
    clickOn(Layout::DrawButton);
    QImage changed;
    pollUntil(
            [&] {
                const QImage now = grabClient(Layout::ImageArea);
                if (firstDifference(now, first))
                    changed = now;
                return !changed.isNull();
            },
            std::chrono::milliseconds(1500), std::chrono::milliseconds(25));
    EXPECT_TRUE(changed.isNull()) << "the second draw changed the picture: "
                                  << describeDifference(changed, first);
    EXPECT_TRUE(axes->running());
}

// Keys typed to the window right after start, and what they must do: the
// focus starts on "выход"; Tab and Shift+Tab move it between the buttons;
// Enter and Space press the focused one.
struct KeyCase {
    const char *name;
    std::function<void(AxesOnX &)> type;
    bool draws; // otherwise it ends the program
};

void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class WineKeys : public AxesOnWine, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(WineKeys, PressTheFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    ASSERT_NO_FATAL_FAILURE(waitForKeyboardFocus());
    ASSERT_NO_FATAL_FAILURE(GetParam().type(*this));
    if (GetParam().draws) {
        ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
        EXPECT_TRUE(axes->running()) << axes->poll()->describe();
        clickOn(Layout::ExitButton);
    }
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
}

// The keys of each case.
void enter(AxesOnX &run)
{
    run.typeKeys({XK_Return});
}

void space(AxesOnX &run)
{
    run.typeKeys({XK_space});
}

void tabEnter(AxesOnX &run)
{
    run.typeKeys({XK_Tab, XK_Return});
}

void tabSpace(AxesOnX &run)
{
    run.typeKeys({XK_Tab, XK_space});
}

void tabTabEnter(AxesOnX &run)
{
    run.typeKeys({XK_Tab, XK_Tab, XK_Return});
}

void shiftTabEnter(AxesOnX &run)
{
    ASSERT_TRUE(run.x->tapChord({XK_Shift_L, XK_Tab}));
    run.typeKeys({XK_Return});
}

void altF4(AxesOnX &run)
{
    ASSERT_TRUE(run.x->tapChord({XK_Alt_L, XK_F4}));
}

std::string keyCaseName(const testing::TestParamInfo<KeyCase> &c)
{
    return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Wine, WineKeys,
                         testing::Values(KeyCase{"EnterAtStartPressesExit", enter, false},
                                         KeyCase{"SpaceAtStartPressesExit", space, false},
                                         KeyCase{"TabThenEnterDraws", tabEnter, true},
                                         KeyCase{"TabThenSpaceDraws", tabSpace, true},
                                         KeyCase{"TabTabEnterPressesExit", tabTabEnter, false},
                                         KeyCase{"ShiftTabThenEnterDraws", shiftTabEnter, true},
                                         KeyCase{"AltF4Ends", altF4, false}),
                         keyCaseName);

// Every way of closing ends the program with exit code 0, and nothing of it
// is left running in the prefix.
struct ClosingCase {
    const char *name;
    std::function<void(AxesOnX &)> close;
};

void PrintTo(const ClosingCase &c, std::ostream *out)
{
    *out << c.name;
}

class WineClosing : public AxesOnWine, public testing::WithParamInterface<ClosingCase>
{
};

TEST_P(WineClosing, EndsWithZeroAndLeavesNothingRunning)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    ASSERT_NO_FATAL_FAILURE(GetParam().close(*this));
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running\n" << context();
    EXPECT_TRUE(ending->exited) << ending->describe();
    EXPECT_EQ(ending->exitCode, 0) << ending->describe();
    EXPECT_TRUE(prefixQuiet(Limits::Exit)) << "something of the program still runs in the prefix";
}

INSTANTIATE_TEST_SUITE_P(
        Wine, WineClosing,
        testing::Values(ClosingCase{"ExitButton",
                                    [](AxesOnX &run) { run.clickOn(Layout::ExitButton); }},
                        ClosingCase{"ExitButtonAfterDrawing",
                                    [](AxesOnX &run) {
                                        run.clickOn(Layout::DrawButton);
                                        ASSERT_NO_FATAL_FAILURE(run.expectDrawnPicture());
                                        run.clickOn(Layout::ExitButton);
                                    }},
                        ClosingCase{"CloseBox",
                                    [](AxesOnX &run) {
                                        ASSERT_TRUE(run.x->acceptsDeleteWindow(run.window));
                                        run.x->sendDeleteWindow(run.window);
                                    }}),
        [](const testing::TestParamInfo<ClosingCase> &c) { return std::string(c.param.name); });

} // namespace
