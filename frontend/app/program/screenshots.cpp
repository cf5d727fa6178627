// screenshots.cpp - saves pictures of the splash, the main window and the title and basic-data
// dialogs as PNG files into the folder given as the only argument, for a person to look at.
// Run it under a display server (xvfb-run); the workspace goes to a temporary home.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "app/init_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "app/version_text.h"
#include "platform/message_box.h"
#include "platform/windows.h"

namespace {

bool Save(QWidget& w, const QDir& folder, const char* name) {
    w.show();
    w.raise();
    QTest::qWait(300);
    const QString file = folder.filePath(QString::fromLatin1(name));
    const bool ok = w.grab().save(file);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    QTemporaryDir home;
    bool ok = true;

    morv::app::SplashWindow splash(QString::fromStdString(
        morv::app::VersionText(MORV_VERSION_MAJOR, MORV_VERSION_MINOR, MORV_VERSION_PATCH)), std::chrono::hours(1));
    ok &= Save(splash, folder, "splash.png");
    morv::platform::CloseWindow(&splash);

    morv::app::Session session;
    morv::platform::ScriptedMessageBox messages;
    morv::app::MainWindowPlatform platform;
    platform.messages = &messages;
    platform.documents = home.path().toStdString();
    platform.installation = QCoreApplication::applicationDirPath().toStdString();
    morv::app::MainWindow main(session, {}, platform);
    ok &= Save(main, folder, "main_window.png");

    morv::app::TitleDialog title(session.caseData, messages, {}, nullptr);
    ok &= Save(title, folder, "title_dialog.png");
    morv::app::InitDialog init(session.caseData, messages, {}, nullptr);
    ok &= Save(init, folder, "init_dialog.png");
    return ok ? 0 : 1;
}
