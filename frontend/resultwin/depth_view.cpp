// depth_view.cpp - order, layout, drop rule and printing of the depth-distribution view.
#include "resultwin/depth_view.h"

#include <algorithm>
#include <cmath>

namespace morv::resultwin {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
constexpr int kItems = report::PlotItemSettings::kItems;
}  // namespace

double DesignPanelWidthMm(int item) { return item <= 3 ? 20 : 35; }

void DepthView::Load() {
    src_.items.ResetOrder();
    src_.items.ItemHidden[5] = 1;
    src_.items.ItemHidden[8] = 1;
    shownCount_ = kItems;
    // Only a width still 0 takes the design width, converted to window twips and rounded, so a
    // size given earlier through SetSize is kept.
    for (int item = 1; item <= kItems; ++item)
        if (size_[U(item)].width == 0) size_[U(item)].width = std::round(DesignPanelWidthMm(item) / kMmPerTwip);
}

void DepthView::ApplyDepthDefaults() {
    src_.depth.ApplyDrawingDefaults(screen_.layers());
}

double DepthView::WindowHeightTwips() const { return src_.depth.DepLength > kTallViewAbove ? 11500 : 6000; }

// The order matters: the depth defaults come first because every panel is drawn with them, and
// LayOutPanels reads the shownCount_ that ArrangeOrder has just set.
void DepthView::Activate(const PictureFor& pictureFor) {
    ApplyDepthDefaults();
    for (int item = 1; item <= kItems; ++item) RedrawPanel(item, pictureFor);
    ArrangeOrder();
    LayOutPanels();
}

void DepthView::RedrawPanel(int item, const PictureFor& pictureFor) {
    // widthMm_ is read before it is updated, so this draw uses the width kept from the previous
    // draw (or the design width the first time), and the next draw uses the ItemWidth read here.
    if (widthMm_[U(item)] == 0) widthMm_[U(item)] = DesignPanelWidthMm(item);
    const PanelSize size = screen_.ScreenPanelSize(item, widthMm_[U(item)]);
    widthMm_[U(item)] = src_.items.ItemWidth[U(item)];
    size_[U(item)] = size;
    platform::DrawSurface& picture = pictureFor(item, size);
    screen_.DrawPanel(item, picture, 0, size);
}

int DepthView::PositionOf(int item) const {
    for (int p = 1; p <= kItems; ++p)
        if (src_.items.ItemOrder[U(p)] == item) return p;
    return 0;
}

void DepthView::Rotate(int from, int to) {
    auto& order = src_.items.ItemOrder;
    // The element at `from` moves to `to` and those after it shift one place left: positions 2..5
    // holding a,b,c,d become b,c,d,a.
    std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
}

void DepthView::ArrangeOrder() {
    shownCount_ = kItems;
    for (int p = 1; p <= kItems;) {
        if (!Hidden(ItemAt(p))) {
            ++p;
            continue;
        }
        // p does not advance after a rotation, because the item now at p still has to be checked;
        // the loop ends either at a shown item or when only hidden items remain.
        Rotate(p, kItems);
        bool restHidden = true;
        for (int q = p; q <= kItems; ++q) restHidden = restHidden && Hidden(ItemAt(q));
        if (restHidden) {
            shownCount_ = p - 1;
            return;
        }
    }
}

void DepthView::LayOutPanels() {
    double left = kFirstPanelLeftTwips;
    for (int p = 1; p <= shownCount_; ++p) {
        const int item = ItemAt(p);
        left_[U(item)] = left;
        // Widths of 541 and 946 twips put panels at 500, 1029 and 1963; hidden panels keep their
        // old left_.
        left = left + size_[U(item)].width - kPanelOverlapTwips;
    }
}

bool DepthView::MovePanel(double releaseX, int item) {
    auto& order = src_.items.ItemOrder;
    int p = 0;
    for (int q = 1; q <= shownCount_; ++q)
        if (order[U(q)] == item) p = q;
    if (p == 0) return false;
    // D is the release point in the row's own twips.
    const double D = left_[U(item)] + releaseX;
    auto centre = [&](int k) { return left_[U(order[U(k)])] + size_[U(order[U(k)])].width / 2; };
    for (int k = 1; k < p; ++k) {
        // The panel goes before the first earlier panel whose centre lies right of D.
        if (D < centre(k)) {
            std::rotate(order.begin() + k, order.begin() + p, order.begin() + p + 1);
            LayOutPanels();
            return true;
        }
    }
    int target = shownCount_ + 1;  // past the last shown panel: the last shown position
    for (int k = p; k <= shownCount_; ++k) {
        if (D < centre(k)) {
            target = k;
            break;
        }
    }
    // A target of p means the release fell before the panel's own centre, and p+1 is its present
    // place; either way the order stays as it was.
    if (target <= p + 1) return false;
    // The panel ends at target-1: with p=2 and target 4, it takes position 3.
    std::rotate(order.begin() + p, order.begin() + p + 1, order.begin() + target);
    LayOutPanels();
    return true;
}

platform::PaperSetup DepthFigurePaper(const report::DepthScale& depth) {
    if (depth.DepLength > kTallViewAbove) return {8, false};
    return {9, true};
}

void DepthView::PrintFigure(platform::DrawSurface& page) {
    DepthFigure paper(src_, PanelForm::Paper());
    paper.DepthRange = src_.depth.DepMax - src_.depth.DepMin;
    float left = kPrintLeftMm;
    page.setFontName(kViewFont);
    for (int p = 1; p <= shownCount_; ++p) {
        const int item = ItemAt(p);
        paper.DrawPanel(item, page, left);
        // Printed panels advance by ItemWidth in mm, not by their screen twips.
        left += src_.items.ItemWidth[U(item)];
    }
}

}  // namespace morv::resultwin

namespace morv::resultwin {

bool PrintFigureOn(DepthView& view, QPagedPaintDevice& device, std::string* error) {
    platform::PaperSurface page(device, platform::FigureUnits::millimetres());
    bool printed = page.begin(view.PrintPaper());
    if (printed) {
        view.PrintFigure(page);
        // end runs only after a successful begin, and either failure leaves printed false.
        printed = page.end();
    }
    if (!printed && error) *error = page.error();  // naming the printer or the file
    return printed;
}

}  // namespace morv::resultwin
