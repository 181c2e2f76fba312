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
    using namespace WindowFacts;
    const std::string expected = "client|" + std::string(Title) + "||\r\n" + "graphic|" + ImageName
            + "|" + ImageDescription + "|\r\n" + "push button|" + Button1.caption + "||Press\r\n"
            + "push button|" + Button2.caption + "||Press\r\n";
    EXPECT_EQ(probe({"accessible", Title}), std::optional<std::string>(expected));
}

TEST_F(WineScreenReader, PressingTheButtonsDrawsAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(startOnWine());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    using WindowFacts::Button1, WindowFacts::Button2;
    ASSERT_TRUE(probe({"press", Layout::WindowTitle, Button2.caption}))
            << "no press for " << Button2.caption;
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    ASSERT_TRUE(probe({"press", Layout::WindowTitle, Button1.caption}))
            << "no press for " << Button1.caption;
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after pressing " << Button1.caption << "\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe();
}

} // namespace
