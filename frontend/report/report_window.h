// report_window.h - the result report window frmAllvsPrint "IO_Morventa　　解析結果": the
// print preview of the report document with the buttons that jump to its page groups.
//
// Every time the window becomes the active window it shows the document of the case, the
// results of the last run and the settings of the result figures as they are then: it rebuilds
// the whole document when any of them changed since the last build, and keeps the document
// (and the page shown) when none did.
// Printing, PDF export, zoom and paging are the preview's own. The window has no owner; its
// close box is refused and "閉じる" closes it.
#pragma once

#include <QWidget>

#include <memory>

#include "app/step_windows.h"
#include "report/report_builder.h"

namespace Ui {
class frmAllvsPrint;
}
namespace morv::platform {
class PreviewView;
}

namespace morv::report {

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    // Loads the window: the report's defaults of the panel order and widths and the depth axis.
    explicit ReportWindow(ReportSources sources, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The opener of the main window's result button: a report window on the session's case,
    // results and figure settings, without an owner.
    static app::StepWindowOpener opener();

    // Builds the whole document again, with the hourglass.
    void BuildReport();
    // What every activation does: BuildReport when the document is stale.
    void Refresh();

    platform::PreviewDocument& document() { return doc_; }
    platform::PreviewView* preview() const;
    const ReportPages& pages() const { return report_.pages(); }
    const ResultReport& report() const { return report_; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showGroupPage(int page);

    std::unique_ptr<Ui::frmAllvsPrint> ui_;
    ResultReport report_;
    platform::PreviewDocument doc_;
};

}  // namespace morv::report
