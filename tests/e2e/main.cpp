// GoogleTest's main for the end-to-end tests. The program under test runs on
// X servers of the tests' own; this process only renders the expected
// pictures, on Qt's offscreen platform, whatever display the caller has.
#include "PlainOffscreenDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const PlainOffscreenDesktop desktop;
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
