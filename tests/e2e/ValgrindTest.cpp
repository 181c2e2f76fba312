// One whole run of the program under memcheck: start, draw, exit. Invalid
// reads or writes, uses of uninitialised values and definite leaks make
// valgrind end the program with code 99.
#include "AxesOnX.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// Everything runs tens of times slower under memcheck.
constexpr auto ValgrindWindowAppears = 300s;
constexpr auto ValgrindRepaint = 120s;
constexpr auto ValgrindExit = 120s;

std::string fileText(const QString &path)
{
    std::ifstream file(path.toStdString());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

using Valgrind = AxesOnX;

TEST_F(Valgrind, DrawAndExitWithoutMemoryErrors)
{
    // %p: valgrind's pid, which is the program's.
    const QString logPattern = QDir(E2E_OUTPUT_DIR).filePath("valgrind-axes-%p.log");
    const std::vector<std::string> valgrind = {VALGRIND_EXECUTABLE,
                                               "--tool=memcheck",
                                               "--error-exitcode=99",
                                               "--leak-check=full",
                                               "--errors-for-leak-kinds=definite",
                                               "--track-origins=no",
                                               "--child-silent-after-fork=yes",
                                               "--suppressions=" VALGRIND_SUPPRESSIONS,
                                               "--log-file=" + logPattern.toStdString()};
    ASSERT_NO_FATAL_FAILURE(start(valgrind, ValgrindWindowAppears));
    const QString log = QString(logPattern).replace("%p", QString::number(axes->pid()));

    clickOn(Layout::DrawButton);
    ASSERT_NO_FATAL_FAILURE(expectDrawnPicture(ValgrindRepaint));
    clickOn(Layout::ExitButton);

    const auto ending = waitForExit(ValgrindExit);
    ASSERT_TRUE(ending) << "still running after the exit button\n" << context();
    EXPECT_TRUE(ending->exited && ending->exitCode == 0)
            << ending->describe() << "\nvalgrind log " << log.toStdString() << ":\n"
            << fileText(log);
    EXPECT_EQ(axes->standardError(), "");
    if (!HasFailure())
        QFile::remove(log); // kept only to look into a failure
}

} // namespace
