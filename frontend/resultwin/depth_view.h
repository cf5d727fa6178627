// depth_view.h - the depth-distribution view without its widgets: the row of panels, their
// order, visibility and placement, the drop rule of a dragged panel, and the printed figure.
//
// Conventions
//  * Positions 1..11 of ItemOrder hold the items left to right; positions 1..ShownCount are
//    the shown panels. A panel belongs to one item for good, so the panel list that moves with
//    the order is the order itself; each item's screen panel keeps its Left and size here.
//  * Screen lengths are twips of the window (8000 twips stand for 296 mm); the printed figure
//    is in millimetres on one sheet.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/draw_painter.h"
#include "platform/draw_surface.h"
#include "resultwin/depth_figure.h"

namespace morv::resultwin {

inline constexpr double kViewWidthTwips = 8000;
inline constexpr double kFirstPanelLeftTwips = 500;
inline constexpr double kPanelOverlapTwips = 12;  // neighbouring frames meet
inline constexpr float kTallViewAbove = 150.0f;    // mm of depth axis beyond which the view is tall

// The design width of an item's panel in mm: 20 for items 1..3, 35 for the others (541 and 946
// twips of the window).
double DesignPanelWidthMm(int item);

// The sheet of a printed depth figure: A3 portrait past 150 mm of depth axis, else A4 landscape.
platform::PaperSetup DepthFigurePaper(const report::DepthScale& depth);

class DepthView {
public:
    explicit DepthView(DepthSources sources) : src_(sources) {}

    // Loading the window: the default order, items 5 and 8 hidden, every panel shown.
    void Load();

    // One activation: the depth defaults, every panel drawn on screen (hidden ones too) into
    // the surface that `pictureFor` hands out for it, sized and cleared, then the hidden items
    // moved to the end of the order and the shown ones laid out.
    using PictureFor = std::function<platform::DrawSurface&(int item, PanelSize size)>;
    void Activate(const PictureFor& pictureFor);

    // The depth defaults of an activation: a length of 135 mm when 0, the bottom of the column
    // when DepMax is 0 or below it.
    void ApplyDepthDefaults();
    // Height of the window: tall past 150 mm of depth axis.
    double WindowHeightTwips() const;
    // Moves the hidden items to the end of the order and counts the shown ones.
    void ArrangeOrder();
    // Left of the shown panels: 500 twips, then each panel 12 twips left of its neighbour's end.
    void LayOutPanels();

    // A panel released at x (the panel's own twips): takes its new place in the order. Returns
    // whether the order changed; a release that leaves the order as it was lays nothing out.
    bool MovePanel(double releaseX, int item);

    // Redraws one panel on screen (the depth panel after a drop clears its selection box).
    void RedrawPanel(int item, const PictureFor& pictureFor);

    // The sheet of the printed figure (DepthFigurePaper).
    platform::PaperSetup PrintPaper() const { return DepthFigurePaper(src_.depth); }
    // The shown panels left to right from 10 mm, each ItemWidth wide, on a page in mm.
    void PrintFigure(platform::DrawSurface& page);

    int ShownCount() const { return shownCount_; }
    int ItemAt(int position) const { return src_.items.ItemOrder[static_cast<std::size_t>(position)]; }
    int PositionOf(int item) const;  // 1..11, 0 when absent
    bool Hidden(int item) const { return src_.items.ItemHidden[static_cast<std::size_t>(item)] != 0; }
    double Left(int item) const { return left_[static_cast<std::size_t>(item)]; }
    PanelSize Size(int item) const { return size_[static_cast<std::size_t>(item)]; }
    // Sets a panel's width in twips (what layout and drop read), as the window sizes it.
    void SetSize(int item, PanelSize size) { size_[static_cast<std::size_t>(item)] = size; }
    void SetLeft(int item, double left) { left_[static_cast<std::size_t>(item)] = left; }

    DepthFigure& screenFigure() { return screen_; }
    DepthSources sources() const { return src_; }

private:
    void Rotate(int from, int to);  // positions from..to one place left, the first to the end

    DepthSources src_;
    DepthFigure screen_{src_, PanelForm::Screen()};
    int shownCount_ = 11;
    std::array<double, 12> left_{};
    std::array<PanelSize, 12> size_{};
    // The width in mm each panel was last drawn at (its design width before), which an ItemWidth
    // of 0 takes: the panel's width as it was given, not as its whole pixels read it back.
    std::array<double, 12> widthMm_{};
};

}  // namespace morv::resultwin

class QPagedPaintDevice;

namespace morv::resultwin {

// Prints the figure of the view on one sheet of the device (a printer or a PDF writer) with
// the paper of PrintPaper. False with a reason when the device cannot be opened or fails.
bool PrintFigureOn(DepthView& view, QPagedPaintDevice& device, std::string* error = nullptr);

}  // namespace morv::resultwin
