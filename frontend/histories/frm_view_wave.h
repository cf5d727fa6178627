// frm_view_wave.h - frmViewWave "波形の表示", the time-history viewer window of the results frame.
//
// It draws the pages of the page plan into a kept picture (WaveViewer draws them), opens the
// page plan editor frmWFormat on its first activation and on "波形形式" (also by a double
// click), pages with "戻る" and "進む", prints every page with "印刷" and writes the shown page
// to "wave.out" in the current folder with "表示波形データを保存". "閉じる" hides it.
//
// The frame shows the window in its workspace (a QMdiArea), centred there when it loads, with
// the window's menus in the frame's menu bar while it is the active child window; the editor
// then opens in front of it, centred in the same workspace, otherwise as a window of its own.
// While the editor is open the viewer is disabled; the editor's "作図" enables it again, and
// page 1 is drawn at the viewer's next activation (in the frame, the child current before the
// editor, the viewer when it opened the editor, becomes the current one again).
//
// Seams: the message box of the export and of a print that failed, and the paper of the print
// command (by default the system's current printer, without a dialog).
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "app/case_data.h"
#include "histories/th_viewer.h"
#include "platform/draw_painter.h"
#include "platform/message_box.h"

class QMdiSubWindow;
class QPagedPaintDevice;

namespace Ui {
class frmViewWave;
}

namespace morv::histories {

class FrmWFormat;

// Pages of paper on a printer or PDF writer, each in its own orientation, A4.
class DevicePaper : public ViewerPaper {
public:
    explicit DevicePaper(QPagedPaintDevice& device);
    bool startPage(bool landscape) override;
    platform::DrawSurface& surface() override { return surface_; }
    bool end() override;
    // Why the print failed, naming the printer or the file (PaperSurface::error).
    const std::string& error() const { return surface_.error(); }

private:
    platform::PaperSurface surface_;
    bool started_ = false;
};

class FrmViewWave : public QMainWindow, private ViewerWindow {
    Q_OBJECT
public:
    // The viewer's state lives for the whole program, also while the window is unloaded, so the
    // window draws with a WaveViewer that outlives it (made over the session's case, results and
    // page plan). Unloading the window sets the stage to 1: the next window draws page 1 at once.
    FrmViewWave(WaveViewer& viewer, const app::CaseData& caseData, report::WavePagePlan& plan,
                platform::MessageBox& messages, QWidget* parent = nullptr);
    ~FrmViewWave() override;

    // What happens when the window becomes the active one: by the stage, open the editor
    // (first time), draw page 1 (after the editor), or nothing.
    void activateView();
    // The menu commands.
    void showPlanEditor();  // "波形形式"
    void printAllPages();   // "印刷"
    void saveShownPage();   // "表示波形データを保存"
    void previousPage();    // "戻る"
    void nextPage();        // "進む"

    // The paper of the print command; by default the system's current printer.
    std::function<std::unique_ptr<QPagedPaintDevice>()> makePrinter;

    WaveViewer& viewer() { return viewer_; }
    FrmWFormat* planEditor() const;
    // The page as drawn.
    QImage picture();

protected:
    bool event(QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // ViewerWindow
    void startPage(const PageLayout& layout) override;
    platform::DrawSurface& surface() override;
    void setCaption(const std::string& caption) override;

    // Sizes the picture, and with it the window, to the outer size of a page's layout.
    void fitPicture(const PageLayout& layout);
    void editorUnloaded();
    // Joins the activation of the frame's holder of the window, once per holder.
    void hookHolder();

    std::unique_ptr<Ui::frmViewWave> ui_;
    WaveViewer& viewer_;
    const app::CaseData& case_;
    report::WavePagePlan& plan_;
    platform::MessageBox& messages_;
    QPointer<FrmWFormat> editor_;
    QPointer<QMdiSubWindow> hookedHolder_;
    PageLayout pictureLayout_;
    bool centred_ = false;  // the first showing of the window centred it
};

}  // namespace morv::histories
