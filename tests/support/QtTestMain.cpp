// The main of every Qt test suite: one application object for the whole run, set up as the
// program sets up its own, on the offscreen platform unless the caller chose another (test
// discovery runs the suite without ctest's environment).
#include <QApplication>

#include <gtest/gtest.h>

#include "app/shell/ApplicationSetUp.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
