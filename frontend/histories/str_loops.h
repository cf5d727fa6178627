// str_loops.h - the plain logic of the stress-strain and stress-path viewer: which layers are
// selected and drawn, the pages they fill, the status texts, the tick labels of its panels and
// the export of the loops and paths ("G-T.out", "S-T.out"). No widget here.
//
// Conventions
//  * Layers count from 1 (the top). A layer is drawn or exported only when it exists both in the
//    case (1..NL) and in the last run kept in the result store (1..ResultStore::layers()): after
//    layers are added to the case the store holds no history for the new ones.
//  * Five layers a page; the layer in row r (1..5) of page p (1..) is LoopLayers[5 (p - 1) + r].
//  * The selection flags (LoopDeselected) keep their values for the life of the program; the
//    list of drawn layers (LoopLayers) is rebuilt only when the selection panel closes.
//  * Texts are UTF-8.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "report/report_plan.h"
#include "text/text_file.h"

namespace morv::histories {

inline constexpr int kLoopRowsPerPage = 5;
inline constexpr int kLoopPictures = 20;   // page pictures: 99 layers fill at most 20 pages
inline constexpr int kLayerChecks = 11;    // check boxes shown at a time on the selection panel
inline constexpr int kLoopMaxFlags = 300;

// Layers the viewer may draw or export: those of the case that the last run also holds.
int DrawableLayers(const app::CaseData& c, const app::ResultStore& store);

// The viewer's state, kept for the life of the program (closing the window keeps it).
struct LoopViewState {
    std::array<int, kLoopMaxFlags + 1> LoopDeselected{};  // per layer: 0 selected, 1 not
    std::vector<int> LoopLayers = std::vector<int>(1, 0);  // positions 1..LoopCount
    int LoopCount = 0;
    int LoopPageCount = 0;
    int LoopPage = 0;
    int RowOffset = 0;  // check box i shows layer RowOffset + i + 1

    int layerAt(int page, int row) const { return LoopLayers[static_cast<std::size_t>(kLoopRowsPerPage * (page - 1) + row)]; }
    // Rows drawn on page p: 5, or fewer on the last page.
    int rowsOn(int page) const;

    // The selection panel. nl is the case's layer count.
    void selectAll(int nl);
    void selectTargetsOnly(const app::CaseData& c);
    void setChecked(int box, bool checked);  // a click on box 0..10
    void scroll(int by, int nl);              // -11, -1, +1, +11: kept within 0..max(0, nl - 11)
    // Closing the panel: the selected drawable layers in ascending order become the list.
    void rebuildList(int drawable);
    // Pages of the list: (LoopCount - 1) \ 5 + 1, 0 for an empty list.
    int pagesOfList() const { return LoopCount > 0 ? (LoopCount - 1) / kLoopRowsPerPage + 1 : 0; }
};

// One check box of the selection panel as shown.
struct LayerCheck {
    std::string caption;  // "Layer No.3" or "Layer No.3（液状化対象層）"
    bool checked = false;
    bool visible = false;  // the box's layer exists in the case
};
LayerCheck LayerCheckOf(const LoopViewState& s, const app::CaseData& c, int box);

// Status texts.
std::string PageStatus(int page, int pages);       // "1/2ページ目"
std::string DrawingStatus(int page);               // "2枚目描画中"
std::string PrintingStatus(int page);              // "2枚目印刷中"
inline constexpr const char* kStatusLoading = "データ入力中";
inline constexpr const char* kStatusPrinted = "印刷終了";
inline constexpr const char* kStatusPrintFailed = "印刷できませんでした";
inline constexpr const char* kStatusSaved = "保存しました";
inline constexpr const char* kStatusSaveCancelled = "保存がｷｬﾝｾﾙされました";
inline constexpr const char* kStatusSaveFailed = "保存できませんでした";
inline constexpr const char* kSaveQuestion = "選択した層のデータを保存します";
std::string PageTitle(int page);                   // "応力ひずみ関係と応力経路 #2"

// Ticks of one axis of a panel: the result report's stress-strain tick rule, with the viewer's
// label for the effective-stress axis (see LoopTicksOf).
report::LoopTicks LoopTicksOf(float resMax, report::LoopAxis axis);
// The tick label: the value in the axis's pattern.
std::string LoopTickLabel(float value, const report::LoopTicks& t);

// "(0.00～.50m)": the depth range of layer L, the top in "0.00", the bottom in ".00".
std::string DepthRangeText(const app::CaseData& c, int layer);

// The two export files, written in `folder`: "G-T.out" (strain, stress) and "S-T.out"
// (effective vertical stress, stress) of every selected drawable layer, one line per stored
// step. The two are written whole or not at all, together: when one cannot be written neither
// replaces its older file, and the result names the file that failed.
inline constexpr const char* kLoopFileName = "G-T.out";
inline constexpr const char* kPathFileName = "S-T.out";
text::FileResult WriteLoopExport(const std::filesystem::path& folder, const LoopViewState& s,
                                 const app::CaseData& c, const app::ResultStore& store);
// One value block: " 5.0000E-01,   " / "-2.5000E+01,   ", 15 characters.
void AppendExportValue(std::string& out, float v);

}  // namespace morv::histories
