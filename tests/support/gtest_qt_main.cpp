// GoogleTest's main with a QApplication around the tests, for tests that need
// widgets, fonts or painting.
#include "TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    preferOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
