// program_windows.cpp - the windows behind the main window's buttons.
#include "app/program/program_windows.h"

#include <memory>

#include "app/deck_preview_window.h"
#include "app/init_dialog.h"
#include "app/session.h"
#include "app/title_dialog.h"
#include "app/wave_dialog.h"
#include "app/wave_set_dialog.h"
#include "calibration/windows/calibration_dialogs.h"
#include "histories/frm_view_str.h"
#include "histories/frm_view_wave.h"
#include "histories/th_viewer.h"
#include "layers/frm_layer.h"
#include "report/report_window.h"
#include "resultwin/result_frame_window.h"

namespace morv::app {

// A window of a later step or result view is added here with its button; a button without one
// opens nothing.
StepWindows ProgramWindows(const std::string& installFolder, platform::FileDialog* files) {
    StepWindows windows;
    windows.set(MainButton::Title, TitleDialog::opener());
    windows.set(MainButton::Init, InitDialog::opener());
    // The editor's calibration aids share their target ratios for as long as the table lives;
    // they speak through the main window's message boxes.
    auto aids = std::make_shared<std::unique_ptr<calibration::CalibrationDialogs>>();
    windows.set(MainButton::Layer, [aids](const StepWindowContext& ctx) {
        if (!*aids) *aids = std::make_unique<calibration::CalibrationDialogs>(ctx.messages);
        return layers::frmLayer::opener(aids->get())(ctx);
    });
    windows.set(MainButton::Wave, WaveDialog::opener(installFolder, files));
    windows.set(MainButton::WaveSet, WaveSetDialog::opener());
    windows.set(MainButton::MakeDat, MakeDat2Window::opener());
    windows.set(MainButton::AllPrint, report::ReportWindow::opener());
    // The results frame, with the stress-path viewer behind its "応力経路" command and the
    // time-history viewer behind "時刻歴波形". The time-history viewer's state (shown page,
    // drawing stage) lives as long as the table, like the stress-path viewer's selection.
    auto wave = std::make_shared<std::shared_ptr<histories::WaveViewer>>();
    windows.set(MainButton::ViewResult, [wave](const StepWindowContext& ctx) -> QWidget* {
        namespace hist = histories;
        auto* frame = static_cast<resultwin::MDIFrmResult*>(resultwin::MDIFrmResult::opener()(ctx));
        Session& s = ctx.session;
        platform::MessageBox& messages = ctx.messages;
        if (!*wave) *wave = std::make_shared<hist::WaveViewer>(s.caseData, s.results, s.wavePlan);
        frame->makeStressPathView = [&s, &messages]() -> QWidget* {
            auto* view = new hist::frmViewSTR(s, hist::frmViewSTR::ProgramState());
            view->setMessageBox(&messages);
            return view;
        };
        std::shared_ptr<hist::WaveViewer> viewer = *wave;
        frame->makeTimeHistoryView = [&s, &messages, viewer]() -> QWidget* {
            return new hist::FrmViewWave(*viewer, s.caseData, s.wavePlan, messages);
        };
        return frame;
    });
    return windows;
}

}  // namespace morv::app
