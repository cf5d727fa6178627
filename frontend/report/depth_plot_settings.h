// depth_plot_settings.h - settings of the depth-distribution plots: which of the 11 plot items
// are shown, in which order, how wide and on which horizontal axis (PlotItemSettings), and
// which part of the soil column the depth axis shows and how long it is (DepthScale).
//
// Both records are program-wide state shared by the depth-distribution view, the result report
// and the picture-box report; they live for one run of the program, start zeroed and are
// stored in no file. The windows that draw apply the defaults (ResetOrder, ResetReportLayout,
// DepthScale::ApplyDrawingDefaults), not the records by themselves.
//
// Conventions
//  * Item numbers 1..11 (kPlotItems); per-item arrays hold indexes 0..20 and index 0 is unused.
//  * An axis maximum or interval of 0 means automatic; the drawing stores what it computes.
//  * Every depth quantity of DepthScale is an ordinate on the depth axis: metres when the axis
//    is divided by depth (DepDivision 0), layer-boundary numbers when every layer gets the
//    same height (DepDivision 1; 0 = the surface, i = the bottom of layer i).
//  * DepBoundary(i) is the ordinate of the bottom of layer i (index 0 = the ground surface),
//    DepCenter(i) that of the middle of layer i; indexes 0..100, used 0..NL.
//  * Values are single precision, as the plots keep them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace morv::report {

// The longer side of A3, the largest sheet the depth plots are printed on: no sheet holds a
// panel wider than this, so the axis settings dialog refuses such widths.
inline constexpr float kLargestSheetMm = 420.0f;

// The longest depth axis a depth page holds. The axis stands on A3 portrait, the largest sheet,
// below the report's panel frames (400 x 297 / 6386 = 18.6 mm down) and their 18.5 mm header,
// and its base row's box reaches 6.4 mm below it: the report's page title, at 0.93 of the sheet
// (390.6 mm), lies under 37.1 + L + 6.4 mm only for L up to 347 mm; the printed depth view
// (33.3 mm above, 6.4 below) and the picture-box report's sheet hold a little more. 340 mm
// keeps a line's room between the base row and the title, so the depth scale dialog refuses a
// longer axis.
inline constexpr float kLongestDepthAxisMm = 340.0f;

struct PlotItemSettings {
    static constexpr int kItems = 11;
    // The default left-to-right order of the panels.
    static constexpr std::array<std::int16_t, 11> kDefaultOrder{1, 2, 3, 4, 6, 7, 9, 10, 11, 5, 8};

    std::array<std::int16_t, 21> ItemOrder{};  // position 1..11 -> item; 12 is scratch
    std::array<std::int16_t, 21> ItemHidden{};
    std::array<float, 21> ItemWidth{};  // mm; 0 = the panel's current width
    std::array<float, 21> ItemMin{};
    std::array<float, 21> ItemMax{};       // 0 = automatic
    std::array<float, 21> ItemInterval{};  // 0 = automatic; <= 0 after that draws no grid
    std::int16_t ItemCurrent = 0;
    std::int16_t ItemLayerStyle = 0;  // 0 polyline through the layer centres, 1 staircase

    bool operator==(const PlotItemSettings&) const = default;

    // ItemOrder := the default order (the view's load and the reports' load).
    void ResetOrder() {
        for (int p = 1; p <= kItems; ++p) ItemOrder[p] = kDefaultOrder[p - 1];
    }
    // The reports' layout at their load: the default order, the three column panels 20 mm wide
    // and the curve panels 35 mm.
    void ResetReportLayout() {
        ResetOrder();
        for (int item = 1; item <= kItems; ++item) ItemWidth[item] = item <= 3 ? 20.0f : 35.0f;
    }
};

struct DepthScale {
    static constexpr float kDefaultLength = 135.0f;  // mm

    float DepMin = 0.0f;     // top of the shown range
    float DepMax = 0.0f;     // bottom of the shown range; 0 = the bottom of the column
    float DepLength = 0.0f;  // length of the depth axis in mm; 0 = the default length
    std::int16_t DepRangeMode = 0;  // 0 = range given in metres, 1 = by layer numbers
    std::int16_t DepDivision = 0;   // 0 = proportional to depth, 1 = equal height per layer
    std::array<float, 101> DepBoundary{};
    std::array<float, 101> DepCenter{};

    bool operator==(const DepthScale&) const = default;

    // Depth division with the layer depths of the case: DepDivision := 0 and, for i = 0..nl,
    // DepBoundary(i) := layDepth[i], DepCenter(i) := layMidDepth[i]. Both spans are indexed
    // like the case's layer arrays (0 = the surface); entries beyond either span, or beyond
    // index 100, are left as they are. The range, the length and the range mode stay as they are.
    void setLayerDepths(int nl, std::span<const float> layDepth, std::span<const float> layMidDepth) {
        DepDivision = 0;
        for (std::size_t i = 0; static_cast<int>(i) <= nl && i < DepBoundary.size(); ++i) {
            if (i < layDepth.size()) DepBoundary[i] = layDepth[i];
            if (i < layMidDepth.size()) DepCenter[i] = layMidDepth[i];
        }
    }

    // The defaults of a window that draws the depth axis: a length of 0 becomes 135 mm, and a
    // bottom of 0 or below the column's bottom becomes DepBoundary(nl).
    void ApplyDrawingDefaults(int nl) {
        if (DepLength == 0) DepLength = kDefaultLength;
        if (nl < 0) nl = 0;
        if (nl > 100) nl = 100;
        const float bottom = DepBoundary[static_cast<std::size_t>(nl)];
        if (DepMax == 0 || DepMax > bottom) DepMax = bottom;
    }

    // What a figure drawn after its window's load makes of the zeros the depth scale dialog
    // stores: a length of 0 drawn as 135 mm, a bottom of 0 as DepBoundary(nl), the bottom of
    // the column; every other value as it is.
    void ApplyZeroDefaults(int nl) {
        if (DepLength == 0) DepLength = kDefaultLength;
        if (DepMax == 0) DepMax = DepBoundary[static_cast<std::size_t>(nl < 0 ? 0 : nl > 100 ? 100 : nl)];
    }

    // Page y in mm of the ordinate d on an axis whose top is at `top` mm:
    // top + (d - DepMin) DepLength / (DepMax - DepMin). An empty range puts every ordinate at
    // the top rather than at an infinite distance.
    double PaperY(double top, double d) const {
        const double span = double(DepMax) - double(DepMin);
        if (span == 0) return top;
        return top + (d - double(DepMin)) * double(DepLength) / span;
    }
};

// One of the 11 plot items of the depth-distribution figures.
struct PlotItem {
    enum class Drawing { DepthAxis, LayerText, NodeCurve, LayerCurve, PorePressure };
    int item;
    std::string_view panel;          // the view's picture panel
    std::string_view caption;        // option caption of the axis settings dialog
    std::string_view settingsTitle;  // heading of the axis settings dialog
    std::string_view viewTitle, viewUnit;
    std::string_view reportTitle, reportUnit;  // empty: the report draws no panel for it
    int kind;       // result kind of ResMax (0: a layer property or the depth axis)
    int dashedKind; // pore-pressure panel: the dashed reference curve's kind, else 0
    float factor;   // display value = stored value x factor
    std::string_view screenFormat, paperFormat;  // number format of the layer-text items
    Drawing drawing;
};

inline constexpr std::array<PlotItem, 11> kPlotItems{{
    {1, "picDep", "深度", "深度の設定", "深　度", "(m)", "深　度", "(m)", 0, 0, 1.0f, "", "",
     PlotItem::Drawing::DepthAxis},
    {2, "picVs", "Vs", "Vsの設定", "Vs", "(m/s)", "せん断波速度", "(m/s)", 0, 0, 1.0f, "0", "0",
     PlotItem::Drawing::LayerText},
    {3, "picRt", "密度", "密度の設定", "密 度", "(g/cm3)", "単位体積重量", "(g/cm3)", 0, 0, 1.0f, "0.00", "#0.00",
     PlotItem::Drawing::LayerText},
    {4, "picAcc", "絶対加速度", "最大加速度の設定", "最大加速度", "(cm/s2)", "絶対加速度", "(cm/s2)", 1, 0, 100.0f,
     "", "", PlotItem::Drawing::NodeCurve},
    {5, "picRVel", "相対速度", "最大相対速度の設定", "最大相対速度", "(cm/s)", "", "", 2, 0, 100.0f, "", "",
     PlotItem::Drawing::NodeCurve},
    {6, "picAVel", "絶対速度", "最大絶対速度の設定", "最大絶対速度", "(cm/s)", "絶対速度", "(cm/s)", 8, 0, 100.0f,
     "", "", PlotItem::Drawing::NodeCurve},
    {7, "PicRDis", "相対変位", "最大相対変位の設定", "最大相対変位", "(cm)", "相対変位", "(cm)", 3, 0, 100.0f, "",
     "", PlotItem::Drawing::NodeCurve},
    {8, "picADis", "絶対変位", "最大絶対変位の設定", "最大絶対変位", "(cm)", "", "", 9, 0, 100.0f, "", "",
     PlotItem::Drawing::NodeCurve},
    {9, "picStress", "せん断応力", "最大せん断応力の設定", "最大応力", "(kN/m2)", "せん断応力", "(kN/m2)", 4, 0,
     1.0f, "", "", PlotItem::Drawing::LayerCurve},
    {10, "picStrain", "せん断ひずみ", "最大せん断ひずみの設定", "最大ひずみ", "(%)", "せん断ひずみ", "(%)", 5, 0,
     1.0f, "", "", PlotItem::Drawing::LayerCurve},
    {11, "picPWP", "間隙水圧", "最大間隙水圧の設定", "最大間隙水圧", "(kN/m2)", "間隙水圧", "(kN/m2)", 7, 6, 1.0f,
     "", "", PlotItem::Drawing::PorePressure},
}};

// The table row of item 1..11.
constexpr const PlotItem& PlotItemOf(int item) { return kPlotItems[static_cast<std::size_t>(item - 1)]; }

}  // namespace morv::report
