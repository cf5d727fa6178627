// depth_view_window.h - frmResDep, the depth-distribution view "最大応答値深度分布": the row of
// picture panels of DepthView, dragged to reorder, double-clicked for the axis settings, and
// printed on one sheet. The window binds widgets to DepthView and draws nothing itself.
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "platform/draw_painter.h"
#include "resultwin/depth_view.h"

class QAction;
class QPagedPaintDevice;

namespace morv::resultwin {

// A picture box: a kept image in twips that shows its last drawing until it is redrawn.
class PicturePanel : public QWidget {
    Q_OBJECT
public:
    PicturePanel(int item, QWidget* parent);
    int item() const { return item_; }
    // Resizes (twips, whole pixels) and clears the picture.
    platform::ImageSurface& clearTo(DepthFigure::PanelSize size);
    platform::ImageSurface* surface() { return surface_.get(); }
    DepthFigure::PanelSize size() const { return size_; }

Q_SIGNALS:
    void pressed(int item);
    void released(int item, double xTwips);
    void doubleClicked(int item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    int item_;
    DepthFigure::PanelSize size_;
    std::unique_ptr<platform::ImageSurface> surface_;
};

class FrmResDep : public QMainWindow {
    Q_OBJECT
public:
    static constexpr double kTwipsPerPixel = 15;

    explicit FrmResDep(DepthSources sources, QWidget* parent = nullptr);
    ~FrmResDep() override;

    // Every activation: defaults, every panel redrawn, hidden ones moved to the end, layout.
    void activateView();
    // Print: the figure on one sheet of the printer the seam hands out.
    void printFigure();
    // Lets the window close (the results frame unloads it); its own close box is refused.
    void allowClose() { closable_ = true; }

    DepthView& view() { return view_; }
    PicturePanel* panel(int item) { return panels_[static_cast<std::size_t>(item)]; }

    // Seams: the depth scale dialog (frmDScl) and the axis settings dialog (frmSetMax) of the
    // same frame; the printer for a sheet (null: none, nothing printed); a failed print.
    std::function<void()> showDepthScale;
    std::function<void()> showAxisSettings;
    std::function<std::unique_ptr<QPagedPaintDevice>(const platform::PaperSetup&)> printerFor;
    std::function<void(const std::string&)> reportFailure;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void placePanels();
    void onPressed(int item);
    void onReleased(int item, double xTwips);
    void onDoubleClicked(int item);
    platform::DrawSurface& pictureFor(int item, DepthFigure::PanelSize size);

    DepthView view_;
    QWidget* canvas_ = nullptr;
    std::array<PicturePanel*, 12> panels_{};
    QAction* menScaleDep_ = nullptr;
    QAction* menPrint_ = nullptr;
    QAction* menClose_ = nullptr;
    QAction* menSelectV_ = nullptr;
    bool closable_ = false;
};

}  // namespace morv::resultwin
