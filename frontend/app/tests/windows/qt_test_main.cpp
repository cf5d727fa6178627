// The window tests run under the offscreen display with one application object.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/tests/usual_screen.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    morv::testing::UseAUsualScreenOffscreen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
