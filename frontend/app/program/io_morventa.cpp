// io_morventa.cpp - the front end's start: the splash, the main window and the windows behind
// its buttons.
#include <QApplication>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/program/program_windows.h"
#include "app/session.h"
#include "app/splash_window.h"
#include "app/version_text.h"
#include "platform/qt_translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    morv::platform::InstallQtJapaneseTexts(app);  // Qt's own dialogs in the program's language
    QApplication::setApplicationName(QStringLiteral("IO_Morventa"));
    morv::app::Session session;
    morv::app::SplashWindow splash(QString::fromStdString(
        morv::app::VersionText(MORV_VERSION_MAJOR, MORV_VERSION_MINOR, MORV_VERSION_PATCH)));
    // "Sample Data" finds its wave file beside the program
    const std::string installFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    std::unique_ptr<morv::app::MainWindow> main;
    morv::app::StartRoutine(splash, [&]() -> QWidget* {
        main = std::make_unique<morv::app::MainWindow>(session, morv::app::ProgramWindows(installFolder));
        return main.get();
    });
    return QApplication::exec();
}
