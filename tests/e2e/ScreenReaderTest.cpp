// The window as a screen reader meets it: over a real AT-SPI accessibility
// bus, read and worked by an AT-SPI client.
#include "AxesOnX.h"

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Each test starts the program with an accessibility bus, then runs a separate Python client on
// that bus, which either lists the window's objects or presses a button. The outcome is read from
// the client's output, from the window or from the way the program ends. SetUp() runs before the
// test body, so the flag is already set when start() is called.
class ScreenReader : public AxesOnX
{
protected:
    void SetUp() override { withAccessibilityBus = true; }

    // Runs the AT-SPI client with these arguments after the program's name;
    // fatal failure unless it succeeds. What it printed goes to output.
    void client(const std::vector<std::string> &arguments, std::string *output = nullptr)
    {
        Subprocess::Options options;
        // The command goes before the program's name and the other arguments after it: {"press",
        // caption} becomes "press axes caption". The list must not be empty.
        options.argv = {PYTHON3_EXECUTABLE, ATSPI_CLIENT, arguments.front(), "axes"};
        options.argv.insert(options.argv.end(), arguments.begin() + 1, arguments.end());
        options.environment = bus->programEnvironment();
        Subprocess run(options);
        const auto ending = run.waitFor(60s);
        ASSERT_TRUE(ending && ending->exited && ending->exitCode == 0)
                << "the AT-SPI client " << (ending ? ending->describe() : "hangs") << ": "
                << run.standardError() << "\n"
                << context();
        // Reached only on success, because a failed assertion returns from here at once and leaves
        // output as it was.
        if (output)
            *output = run.standardOutput();
    }
};

TEST_F(ScreenReader, SeesAWindowNamedByItsCaptionHoldingTheImageAndTheButtons)
{
    ASSERT_NO_FATAL_FAILURE(start());
    std::string printed;
    ASSERT_NO_FATAL_FAILURE(client({"tree"}, &printed));
    const std::vector<std::string> tree = linesOf(printed);
    ASSERT_FALSE(tree.empty());
    // rfind from position 0 tests for a prefix, so whatever follows the name on this line is left
    // open.
    EXPECT_EQ(tree.front().rfind("application\taxes", 0), 0u) << tree.front();
    const std::vector<std::string> belowApplication(tree.begin() + 1, tree.end());
    using namespace WindowFacts;
    const std::vector<std::string> expected = {
            "  frame\t" + std::string(Title) + "\n",
            "    image\t" + std::string(ImageName) + "\t" + ImageDescription + "\n",
            "    push button\t" + std::string(Button1.caption) + "\n",
            "    push button\t" + std::string(Button2.caption) + "\n",
    };
    // Compared as a whole, so an extra object, a missing one or a changed order fails too. Two
    // more spaces of indentation mean one level deeper.
    EXPECT_EQ(belowApplication, expected);
}

TEST_F(ScreenReader, PressActionOfTheDrawButtonDrawsThePicture)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(client({"press", WindowFacts::Button2.caption}));
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
    // Drawing must not end the program.
    EXPECT_TRUE(axes->running()) << context();
}

TEST_F(ScreenReader, PressActionOfTheExitButtonEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(client({"press", WindowFacts::Button1.caption}));
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "the program still runs\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0) << ending->describe() << "\n" << context();
}

} // namespace
