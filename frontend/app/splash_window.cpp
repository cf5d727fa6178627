// splash_window.cpp - the splash and the start routine.
#include "app/splash_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/form_setup.h"
#include "platform/windows.h"
#include "ui_splash_window.h"

namespace morv::app {

SplashWindow::SplashWindow(const QString& versionText, std::chrono::milliseconds selfClose)
    : ui_(std::make_unique<Ui::frmSplash>()), version_(versionText), selfClose_(selfClose) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ Ｐゴシック", 9);
    // A fixed border with its title, no control box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->lblProductName_0->setFont(platform::DesignFont("ＭＳ Ｐゴシック", 15.75, true));
    ui_->lblProductName_1->setFont(platform::DesignFont("ＭＳ Ｐゴシック", 36, true));
    ui_->lblPlatform->setFont(platform::DesignFont("Arial", 14.25, true));
    ui_->lblVersion->setFont(platform::DesignFont("Arial", 12, true));
    ui_->lblVersion->setText(version_);
    platform::CenterWindow(this);
}

SplashWindow::~SplashWindow() = default;

// Runs on every show, not only the first: the version label is set again each time. Only the first
// show starts the self-close timer, so `selfClose` counts from the first show. The lambda's
// context object is `this`, so Qt drops the timer if the splash is destroyed before it fires.
void SplashWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    ui_->lblVersion->setText(version_);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(selfClose_, this, [this] { platform::CloseWindow(this); });
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/morventa/io_morventa_%1.png").arg(size), QSize(size, size));
    return icon;
}

// A window or dialog without an icon of its own shows the application's.
void InstallProgramIcon() { QApplication::setWindowIcon(ProgramIcon()); }

// `since` starts after `load` returns, so `hold` is counted from the end of the load, not from the
// start. For example, with hold 3000 ms and 1200 ms already gone, `left` is 1800 and one nested
// loop waits 1800 ms. A hold of 0 or less waits not at all.
void StartRoutine(SplashWindow& splash, const std::function<QWidget*()>& load, std::chrono::milliseconds hold) {
    InstallProgramIcon();
    splash.show();
    // Lets the splash paint before `load` keeps the event loop busy.
    QCoreApplication::processEvents();
    QWidget* main = load();
    QElapsedTimer since;
    since.start();
    {
        platform::Hourglass hourglass;
        // `left` is worked out again after each nested loop, so a loop that returns early just
        // waits again for the time still left.
        for (qint64 left; (left = hold.count() - since.elapsed()) > 0;) {
            QEventLoop loop;
            QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // With the defaults, the splash's own 2000 ms timer may already have closed it during the 3000
    // ms hold.
    platform::CloseWindow(&splash);
    // A null main window leaves nothing shown.
    if (main) main->show();
}

}  // namespace morv::app
