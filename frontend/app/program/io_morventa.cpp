// io_morventa.cpp - the front end's start: the splash, the main window and the windows behind
// its buttons.
#include <QApplication>

#include <memory>
#include <string>

#include "app/deck_preview_window.h"
#include "app/init_dialog.h"
#include "app/main_window.h"
#include "app/session.h"
#include "app/splash_window.h"
#include "app/title_dialog.h"
#include "app/version_text.h"
#include "app/wave_dialog.h"
#include "app/wave_set_dialog.h"
#include "calibration/windows/calibration_dialogs.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/th_viewer.h"
#include "layers/frm_layer.h"
#include "platform/qt_dialogs.h"
#include "report/report_window.h"
#include "resultwin/result_frame_window.h"

namespace {

// The windows the main window's buttons open. A window of a later step or result view is added
// here with its button; a button without one opens nothing.
morv::app::StepWindows ProgramWindows() {
    using morv::app::MainButton;
    morv::app::StepWindows windows;
    windows.set(MainButton::Title, morv::app::TitleDialog::opener());
    windows.set(MainButton::Init, morv::app::InitDialog::opener());
    // The editor's calibration aids share their target ratios for as long as the program runs.
    static morv::platform::QtMessageBox calibrationMessages(nullptr);
    static morv::calibration::CalibrationDialogs calibration(calibrationMessages);
    windows.set(MainButton::Layer, morv::layers::frmLayer::opener(&calibration));
    // "Sample Data" finds its wave file beside the program
    const std::string installFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    windows.set(MainButton::Wave, morv::app::WaveDialog::opener(installFolder));
    windows.set(MainButton::WaveSet, morv::app::WaveSetDialog::opener());
    windows.set(MainButton::MakeDat, morv::app::MakeDat2Window::opener());
    windows.set(MainButton::AllPrint, morv::report::ReportWindow::opener());
    // The results frame, with the stress-path viewer behind its "応力経路" command and the
    // time-history viewer behind "時刻歴波形". The time-history viewer's state (shown page,
    // drawing stage) lives as long as the program, like the stress-path viewer's selection.
    windows.set(MainButton::ViewResult, [](const morv::app::StepWindowContext& ctx) -> QWidget* {
        namespace hist = morv::histories;
        auto* frame = static_cast<morv::resultwin::MDIFrmResult*>(
            morv::resultwin::MDIFrmResult::opener()(ctx));
        morv::app::Session& s = ctx.session;
        morv::platform::MessageBox& messages = ctx.messages;
        static std::shared_ptr<hist::WaveViewer> wave;
        if (!wave) wave = std::make_shared<hist::WaveViewer>(s.caseData, s.results, s.wavePlan);
        frame->makeStressPathView = [&s]() -> QWidget* {
            return new hist::frmViewSTR(s, hist::frmViewSTR::ProgramState());
        };
        frame->makeTimeHistoryView = [&s, &messages]() -> QWidget* {
            return new hist::FrmViewWave(*wave, s.caseData, s.wavePlan, messages);
        };
        return frame;
    });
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
