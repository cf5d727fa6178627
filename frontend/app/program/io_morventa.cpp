// io_morventa.cpp - the front end's start: the splash, the main window and the windows behind
// its buttons.
#include <QApplication>

#include "app/init_dialog.h"
#include "app/main_window.h"
#include "app/session.h"
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "app/version_text.h"
#include "layers/frm_layer.h"

namespace {

// The windows the main window's buttons open. A window of a later step or result view is added
// here with its button; a button without one opens nothing.
morv::app::StepWindows ProgramWindows() {
    using morv::app::MainButton;
    morv::app::StepWindows windows;
    windows.set(MainButton::Title, morv::app::TitleDialog::opener());
    windows.set(MainButton::Init, morv::app::InitDialog::opener());
    windows.set(MainButton::Layer, morv::layers::frmLayer::opener());
    return windows;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("IO_Morventa"));
    morv::app::Session session;
    morv::app::SplashWindow splash(QString::fromStdString(
        morv::app::VersionText(MORV_VERSION_MAJOR, MORV_VERSION_MINOR, MORV_VERSION_PATCH)));
    std::unique_ptr<morv::app::MainWindow> main;
    morv::app::StartRoutine(splash, [&]() -> QWidget* {
        main = std::make_unique<morv::app::MainWindow>(session, ProgramWindows());
        return main.get();
    });
    return QApplication::exec();
}
