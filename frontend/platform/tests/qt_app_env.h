// qt_app_env.h - a QApplication for the tests that paint, measure fonts or make widgets.
// Included by any test file that needs one; the first inclusion's environment makes it once.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/tests/usual_screen.h"

namespace morv::testing {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            UseAUsualScreenOffscreen();
            static int argc = 1;
            static char name[] = "tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }

private:
    QApplication* app_ = nullptr;
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace morv::testing
