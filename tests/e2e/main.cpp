// GoogleTest's main for the end-to-end tests. The program under test runs on
// X servers of the tests' own; this process only renders the expected
// pictures, on Qt's offscreen platform, whatever display the caller has.
#include "QtBitmaps.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    usePlainOffscreenDesktop();
    // Without a runtime directory Qt warns on stderr, at every listing of the tests.
    std::string runtimeDir;
    if (!getenv("XDG_RUNTIME_DIR")) {
        std::string pattern = (std::filesystem::temp_directory_path() / "axes-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            runtimeDir = pattern;
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        }
    }
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }
    return result;
}
