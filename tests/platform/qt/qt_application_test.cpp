// The application object takes the names the program gave its windows, also
// when they change after it was made, so that a task bar ties the windows to
// the program's desktop entry. A platform where Qt cannot make a window ends
// the process with one line, in place of Qt's messages and abort.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QtWidgets/QApplication>

#include "platform/qt/qt_application.h"
#include "platform/ui/window_identity.h"
#include "tests/support/saved_variable.h"

namespace {

TEST(QtApplicationTest, TheWindowClassAndDesktopEntryAreTheOnesTheProgramNamed) {
    const plat::ui::WindowIdentity before = plat::ui::WindowIdentity::Current();
    plat::qt::QtApplication::Ensure();
    for (const plat::ui::WindowIdentity& named : {plat::ui::WindowIdentity{"Tamblin", "orvik-tamblin"},
                                                  plat::ui::WindowIdentity{"orvik-host", ""}}) {
        plat::ui::WindowIdentity::Set(named);
        plat::qt::QtApplication::Ensure();
        EXPECT_EQ(QCoreApplication::applicationName().toStdString(), named.windowClass);
        EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), named.desktopFileName);
    }
    plat::ui::WindowIdentity::Set(before);
    plat::qt::QtApplication::Ensure();
}

TEST(QtApplicationTest, APlatformWithoutAScreenEndsTheStartWithQtsReasonsOnOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process with no application object yet
    const test_support::SavedVariable platform("QT_QPA_PLATFORM");
    ::setenv("QT_QPA_PLATFORM", "linuxfb:fb=/dev/null", 1);  // a frame buffer device that is none
    EXPECT_EXIT(plat::qt::QtApplication::Ensure(), testing::ExitedWithCode(1),
                "^[^\n]*: no window system to open its window on \\(QT_QPA_PLATFORM=linuxfb:fb=/dev/null; Qt says: "
                "[^\n]*\\)\n$");
}

}  // namespace
