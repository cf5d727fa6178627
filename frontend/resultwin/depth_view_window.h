// depth_view_window.h - frmResDep, the depth-distribution view "最大応答値深度分布": the row of
// picture panels of DepthView, dragged to reorder, double-clicked for the axis settings, and
// printed on one sheet. The window binds widgets to DepthView and draws nothing itself.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "platform/draw_picture_box.h"
#include "resultwin/depth_view.h"

class QAction;
class QPagedPaintDevice;

namespace morv::resultwin {

// The picture box of one item's panel: it keeps its last drawing until it is redrawn, and
// reports the mouse to the view.
class PicturePanel : public platform::DrawPictureBox {
    Q_OBJECT
public:
    PicturePanel(int item, QWidget* parent);
    int item() const { return item_; }
    // Resizes (twips, whole pixels) and clears the picture.
    platform::ImageSurface& clearTo(PanelSize size);
    PanelSize panelSize() const { return size_; }

Q_SIGNALS:
    void pressed(int item);
    void released(int item, double xTwips);
    void doubleClicked(int item);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    int item_;
    PanelSize size_;
};

class FrmResDep : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmResDep(DepthSources sources, QWidget* parent = nullptr);
    ~FrmResDep() override;

    // Every activation: defaults, every panel redrawn, hidden ones moved to the end, layout.
    void activateView();
    // Print: the figure on one sheet of the printer the seam hands out.
    void printFigure();
    DepthView& view() { return view_; }
    PicturePanel* panel(int item) { return panels_[static_cast<std::size_t>(item)]; }

    // Seams: the depth scale dialog (frmDScl) and the axis settings dialog (frmSetMax) of the
    // same frame; the printer for a sheet (null: none, nothing printed); a failed print.
    std::function<void()> showDepthScale;
    std::function<void()> showAxisSettings;
    std::function<std::unique_ptr<QPagedPaintDevice>(const platform::PaperSetup&)> printerFor;
    std::function<void(const std::string&)> reportFailure;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMenuBar* frameBar() const;  // the menu bar of the frame whose workspace holds the view
    bool hasTheKeys() const;     // the view is the frame's current child window
    void placePanels();
    void onPressed(int item);
    void onReleased(int item, double xTwips);
    void onDoubleClicked(int item);
    platform::DrawSurface& pictureFor(int item, PanelSize size);

    DepthView view_;
    QWidget* canvas_ = nullptr;
    std::array<PicturePanel*, 12> panels_{};
    QAction* menScaleDep_ = nullptr;
    QAction* menPrint_ = nullptr;
    QAction* menClose_ = nullptr;
    QAction* menSelectV_ = nullptr;
    QPointer<QWidget> holder_;  // its window in the frame's workspace, where its keys go
    bool altAlone_ = false;     // Alt is down with no other key since
};

}  // namespace morv::resultwin
