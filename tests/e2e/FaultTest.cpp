// The program without a display, losing its display, and being told to stop.
#include "AxesOnX.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <fstream>
#include <functional>

namespace {

using namespace std::chrono_literals;
using AxesWindow = AxesOnX;

// Ended by exit, not a signal, with code 1-or-more and one line "axes: ..." on
// stderr.
void expectOneLineFailure(const ::Ending &ending, const std::string &standardError, bool exactlyOne)
{
    EXPECT_TRUE(ending.exited) << ending.describe();
    EXPECT_FALSE(ending.coreDumped) << ending.describe();
    if (exactlyOne)
        EXPECT_EQ(ending.exitCode, 1) << ending.describe();
    else
        EXPECT_NE(ending.exitCode, 0) << ending.describe();
    const auto lines = linesOf(standardError);
    ASSERT_EQ(lines.size(), 1u) << "stderr: [" << standardError << "]";
    EXPECT_EQ(lines[0].rfind("axes: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].back(), '\n') << lines[0];
}

// A display number no X server answers at.
std::string displayWithoutServer()
{
    for (int n = 6000 + getpid() % 1000; n < 8000; ++n) {
        const std::string name = ":" + std::to_string(n);
        if (!XClient::serverAnswers(name))
            return name;
    }
    return {};
}

struct NoDisplayCase {
    const char *name;
    std::function<void(Environment &)> prepare;
    const char *says; // each failure its own words
};

void PrintTo(const NoDisplayCase &c, std::ostream *out)
{
    *out << c.name;
}

class NoDisplay : public testing::TestWithParam<NoDisplayCase>
{
};

TEST_P(NoDisplay, ExitsWithOneLineAndCodeOne)
{
    Subprocess::Options options;
    options.argv = {AXES_EXECUTABLE};
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        options.environment.unset(name);
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(options.environment));
    Subprocess axes(options);
    const auto ending = axes.waitFor(Limits::Exit);
    ASSERT_TRUE(ending) << "still running; stderr: [" << axes.standardError() << "]";
    expectOneLineFailure(*ending, axes.standardError(), true);
    EXPECT_NE(axes.standardError().find(GetParam().says), std::string::npos)
            << axes.standardError();
    EXPECT_EQ(axes.standardOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
        Axes, NoDisplay,
        testing::Values(NoDisplayCase{"DisplayUnset", [](Environment &) {}, "DISPLAY is not set"},
                        NoDisplayCase{"DisplayEmpty", [](Environment &e) { e.set("DISPLAY", ""); },
                                      "DISPLAY is not set"},
                        NoDisplayCase{"NoServerAtDisplay",
                                      [](Environment &e) {
                                          const std::string display = displayWithoutServer();
                                          ASSERT_FALSE(display.empty())
                                                  << "every display number answers";
                                          e.set("DISPLAY", display);
                                      },
                                      "no X server answers there"}),
        [](const testing::TestParamInfo<NoDisplayCase> &c) { return std::string(c.param.name); });

// An X server that lets in only clients with its cookie, and the program run
// without it: the server's refusal, told in one line.
class Refused : public AxesOnX, public testing::WithParamInterface<const char *>
{
};

TEST_P(Refused, ExitsWithOneLineNamingTheRefusal)
{
    serverOptions.authorization = true;
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::string cookies = server->authorityFile() + "-" + GetParam();
    if (std::string(GetParam()) == "Empty")
        std::ofstream{cookies};
    programEnvironment = {{"XAUTHORITY", cookies}};
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running\n" << context();
    expectOneLineFailure(*ending, axes->standardError(), true);
    const std::string line = axes->standardError();
    EXPECT_NE(line.find("X server at \"" + server->display() + "\" refused the connection"),
              std::string::npos)
            << line;
    EXPECT_NE(line.find("XAUTHORITY"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(AxesWindow, Refused, testing::Values("Missing", "Empty"),
                         [](const testing::TestParamInfo<const char *> &c) {
                             return std::string("CookieFile") + c.param;
                         });

// The X server goes away under the running program.
enum class Moment {
    Idle, // after the first paint, nothing to do
    AfterDrawing, // the picture drawn, nothing to do
    ClickPending, // a click on the draw button waits in its connection
};

// The system call the process's main thread is in, -1 while it runs.
long currentSyscall(pid_t pid)
{
    // "number args..." while in a call, "running" or "-1 ..." when not, "" when gone.
    const std::string text = readProcessFile(pid, "syscall");
    return text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))
            ? -1
            : std::stol(text);
}

struct ServerLossCase {
    const char *name;
    int signal;
    Moment moment;
};

void PrintTo(const ServerLossCase &c, std::ostream *out)
{
    *out << c.name;
}

class ServerLoss : public AxesOnX, public testing::WithParamInterface<ServerLossCase>
{
};

TEST_P(ServerLoss, ExitsNonZeroWithOneLine)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    switch (GetParam().moment) {
    case Moment::Idle:
        break;
    case Moment::AfterDrawing:
        clickOn(Layout::DrawButton);
        ASSERT_NO_FATAL_FAILURE(expectDrawnPicture());
        break;
    case Moment::ClickPending:
        // Stopped, the program cannot read the click before the server is
        // gone; it finds both when it goes on.
        axes->sendSignal(SIGSTOP);
        ASSERT_TRUE(pollUntil([&] { return axes->stopped(); }, Limits::Exit));
        clickOn(Layout::DrawButton);
        break;
    }
    ASSERT_TRUE(axes->running());
    x.reset(); // Xlib would end this process when the connection breaks
    const ::Ending serverEnding = server->stop(GetParam().signal);
    RecordProperty("xvfb_ending", serverEnding.describe());
    axes->sendSignal(SIGCONT);

    const auto ending = waitForExit();
    ASSERT_TRUE(ending) << "still running after its X server ended\n" << context();
    RecordProperty("axes_ending", ending->describe());
    RecordProperty("axes_stderr", axes->standardError());
    expectOneLineFailure(*ending, axes->standardError(), false);
}

INSTANTIATE_TEST_SUITE_P(
        AxesWindow, ServerLoss,
        testing::Values(ServerLossCase{"XvfbTerminated", SIGTERM, Moment::Idle},
                        ServerLossCase{"XvfbKilled", SIGKILL, Moment::Idle},
                        ServerLossCase{"XvfbKilledAfterDrawing", SIGKILL, Moment::AfterDrawing},
                        ServerLossCase{"XvfbKilledWithClickPending", SIGKILL,
                                       Moment::ClickPending}),
        [](const testing::TestParamInfo<ServerLossCase> &c) { return std::string(c.param.name); });

// The server dies while the program is busy with a new window size. The
// server is stopped right after it has sent the new size, so the program
// soon waits for answers that never come; then the server is killed. How far
// the program got differs from run to run, hence the rounds.
TEST_F(AxesWindow, ServerLossWhileProgramIsBusy)
{
    constexpr int Rounds = 20;
    for (int round = 1; round <= Rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
        x->movePointer({0, 0}); // no enter or leave events on top
        x->resizeWindow(window, Layout::ClientSize + QSize(100, 100));
        x.reset(); // Xlib would end this process when the connection breaks
        server->process().sendSignal(SIGSTOP);
        // Best when the program is caught waiting for an answer; if it was
        // done before the server stopped, the round is merely an idle one.
        pollUntil([&] { return currentSyscall(axes->pid()) == SYS_futex; }, 500ms);
        server->stop(SIGKILL);

        const auto ending = waitForExit();
        ASSERT_TRUE(ending) << "still running after its X server ended\n" << context();
        expectOneLineFailure(*ending, axes->standardError(), false);
        stopAll();
    }
}

// A signal to stop ends the program at once by the signal's own action, as
// for any program that has nothing to save: no core dump, no output, and the
// parent sees it killed by that signal (a shell reports 128 + its number).
class StopSignal : public AxesOnX, public testing::WithParamInterface<int>
{
};

TEST_P(StopSignal, EndsTheProgramByThatSignal)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(waitForPaintedForm().isNull()) << context();
    axes->sendSignal(GetParam());
    const auto ending = axes->waitFor(10s);
    ASSERT_TRUE(ending) << "still running 10 s after signal " << GetParam() << "\n" << context();
    EXPECT_FALSE(ending->exited) << ending->describe();
    EXPECT_EQ(ending->signal, GetParam()) << ending->describe();
    EXPECT_FALSE(ending->coreDumped) << ending->describe();
    EXPECT_EQ(axes->standardError(), "");
    EXPECT_EQ(axes->standardOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(AxesWindow, StopSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int> &c) {
                             return std::string(sigabbrev_np(c.param));
                         });

} // namespace
