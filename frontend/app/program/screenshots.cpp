// screenshots.cpp - saves pictures of the splash, the main window (at the start and after steps
// 1 and 2), the title and basic-data dialogs, the input-motion dialog with the preview of its
// sample wave and the output selection as PNG files into the folder given as the only argument,
// for a person to look at.
// Run it under a display server (xvfb-run); the workspace goes to a temporary home.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "app/init_dialog.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "app/version_text.h"
#include "app/wave_dialog.h"
#include "app/wave_set_dialog.h"
#include "platform/file_dialog.h"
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
    morv::app::InstallProgramIcon();  // as the program's start routine does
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
    morv::platform::ScriptedFileDialog files;
    platform.fileDialog = &files;
    morv::app::StepWindows windows;
    windows.set(morv::app::MainButton::Title, morv::app::TitleDialog::opener());
    windows.set(morv::app::MainButton::Init, morv::app::InitDialog::opener());
    morv::app::MainWindow main(session, windows, platform);
    ok &= Save(main, folder, "main_window.png");

    // After a new analysis with steps 1 and 2 closed: the "設定済" marks.
    files.setNextFile(QDir(home.path()).filePath(QStringLiteral("morv2.dat")).toStdString());
    main.findChild<QPushButton*>(QStringLiteral("comNew"))->click();
    for (morv::app::MainButton b : {morv::app::MainButton::Title, morv::app::MainButton::Init}) {
        main.findChild<QPushButton*>(b == morv::app::MainButton::Title ? "comTITLE" : "comINIT")->click();
        if (QWidget* w = main.openWindow(b)) w->findChild<QPushButton*>(QStringLiteral("comClose"))->click();
    }
    ok &= Save(main, folder, "main_window_steps.png");

    morv::app::TitleDialog title(session.caseData, messages, {}, nullptr);
    ok &= Save(title, folder, "title_dialog.png");
    morv::app::InitDialog init(session.caseData, messages, {}, nullptr);
    ok &= Save(init, folder, "init_dialog.png");

    // the input-motion dialog after "Sample Data" and "表示" (the sample wave lies beside the program)
    morv::app::WavePreviewMemory memory;
    morv::app::WaveDialog wave(session.caseData, memory, messages, &files, platform.installation->string() + "/", {},
                               nullptr);
    wave.show();
    wave.findChild<QPushButton*>("comSampl")->click();
    wave.findChild<QPushButton*>("comWView")->click();
    ok &= Save(wave, folder, "wave_dialog.png");

    // the output selection on a column of 20 sand layers, the bottom 12 below the water table,
    // layer 12 clay
    morv::app::CaseData& c = session.caseData;
    c.NL = 20;
    c.NLW = 12;
    c.updateWlay();
    c.ISTP = 1;
    for (int r = 1; r <= c.NL + 1; ++r) {
        c.LayBelowWater[r] = r >= c.Wlay ? 1 : 0;
        c.LayIFGEF[r] = r == 12 ? 1 : 0;
    }
    c.OutWaveSel[1][1] = c.OutWaveSel[6][10] = 1;
    morv::app::WaveSetDialog waveSet(c, {}, nullptr);
    ok &= Save(waveSet, folder, "wave_set_dialog.png");
    waveSet.findChild<QPushButton*>("comDOWN2")->click();
    ok &= Save(waveSet, folder, "wave_set_dialog_scrolled.png");
    return ok ? 0 : 1;
}
