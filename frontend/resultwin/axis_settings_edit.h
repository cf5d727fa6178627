// axis_settings_edit.h - the axis settings dialog (frmSetMax) without its widgets: a working
// copy of the per-item settings of PlotItemSettings (shown or hidden, panel width, axis range,
// grid interval) and of the plot form of layer values, the item on show (ItemCurrent) and its
// four boxes as texts. "適用" and "閉じる" write the working copy back; "キャンセル" drops it.
//
// Conventions
//  * Items 1..11; the working arrays are indexed like PlotItemSettings (index 0 unused).
//  * A box is read by its leading number (no number: 0, which means automatic for the width
//    and the maximum). The only check: "適用" and "閉じる" refuse with a message a panel wider
//    than any sheet, write nothing, and show that item with its width box pointed out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "report/depth_plot_settings.h"

namespace morv::resultwin {

inline constexpr const char* kPanelWidthRefused = "表示幅には420mm以下の値を指定してください。";

class AxisSettingsEdit {
public:
    AxisSettingsEdit(report::PlotItemSettings& items, platform::MessageBox& messages)
        : items_(items), messages_(messages) {}

    // Loading: a fresh working copy from PlotItemSettings.
    void Load();
    // Activation: the current item (1 when none has been chosen) selected and shown.
    void Activate();

    // The item list: a click makes the item current; a double click also swaps shown and hidden.
    void SelectItem(int item);
    void ToggleHidden(int item);
    // "表示する" (0) / "表示しない" (1) for the current item.
    void SetHidden(int k);
    // The boxes of the current item, taken as they are finished (the interval on every change).
    void LengthFinished();
    void MinFinished();
    void MaxFinished();
    void IntervalChanged();
    // Every box of the shown item at once (before "適用", "閉じる" and a change of item).
    void TakeBoxes();
    // "段々に分布" (1) / "各層の中心に分布" (0).
    void SetLayerStyle(int k) { workLayerStyle_ = static_cast<std::int16_t>(k == 1 ? 1 : 0); }
    // "前" / "次": the neighbouring item, nothing past the ends.
    void Previous();
    void Next();
    // "適用" (and "閉じる" before unloading): the boxes taken and the working copy written back.
    // False, with a message and nothing written, when a panel is wider than any sheet: that
    // item is then the one shown.
    bool Apply();

    int current() const { return items_.ItemCurrent; }
    bool hidden(int item) const { return workHidden_[std::size_t(item)] != 0; }
    std::int16_t layerStyle() const { return workLayerStyle_; }
    std::string title;                                     // lblTitl
    std::string lengthText, minText, maxText, intervalText;
    bool rangeEnabled = true;       // txtMin and txtMax: items with a horizontal axis
    bool layerStyleVisible = false; // fraSTNR: the layer curves (items 9 and 10)

private:
    void ShowItem();
    std::size_t cur() const { return std::size_t(items_.ItemCurrent); }
    // The item whose settings the boxes show. The view may change ItemCurrent (a double-click
    // on a panel) before the dialog is activated again: what is typed still belongs to this one.
    std::size_t shown() const { return std::size_t(shown_); }

    report::PlotItemSettings& items_;
    platform::MessageBox& messages_;
    std::array<std::int16_t, 21> workHidden_{};
    std::array<float, 21> workWidth_{}, workMin_{}, workMax_{}, workInterval_{};
    std::int16_t workLayerStyle_ = 0;
    int shown_ = 0;
};

}  // namespace morv::resultwin
