// The Windows program as screen readers meet it: Microsoft Active
// Accessibility, read from a second Windows program in the same prefix (the
// probe), as Narrator and NVDA read it.
#include "AxesOnWine.h"

namespace {

using WineScreenReader = AxesOnWine;

TEST_F(WineScreenReader, SeesTheWindowTheImageAndTwoPushButtons)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    // role|name|description|default action: the window's client area, then
    // the image area, then the buttons in tab order: as the Linux program
    // lists them.
    EXPECT_EQ(probe({"accessible", Layout::WindowTitle}),
              std::optional<std::string>("client|Form1||\r\n"
                                         "graphic|Axes|The x, y and z axes of a coordinate system, "
                                         "drawn in red and labelled, once the draw button has "
                                         "been pressed.|\r\n"
                                         "push button|выход||Press\r\n"
                                         "push button|рисовать||Press\r\n"));
}

TEST_F(WineScreenReader, PressingTheButtonsDrawsAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    ASSERT_TRUE(probe({"press", Layout::WindowTitle, "рисовать"})) << "no press for рисовать";
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    ASSERT_TRUE(probe({"press", Layout::WindowTitle, "выход"})) << "no press for выход";
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after pressing выход\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
}

} // namespace
