// axis_settings_edit.h - the axis settings dialog (frmSetMax) without its widgets: a working
// copy of the per-item settings of PlotItemSettings (shown or hidden, panel width, axis range,
// grid interval) and of the plot form of layer values, the item on show (ItemCurrent) and its
// four boxes as texts. "適用" and "閉じる" write the working copy back; "キャンセル" drops it.
//
// Conventions
//  * Items 1..11; the working arrays are indexed like PlotItemSettings (index 0 unused).
//  * A box is read by its leading number (no number: 0, which means automatic for the width
//    and the maximum), in single precision; a text that names an infinity or "not a number"
//    ("inf", "-Inf", "nan") reads as that value, never as 0.
//  * "適用" and "閉じる" check the working copy of every item, write nothing when a value cannot
//    be drawn, and show that item with the box at fault pointed out: a panel width below
//    kNarrowestPanelMm or wider than any sheet (0 keeps the panel's design width), an axis
//    minimum, maximum or grid interval beyond kLargestAxisValue, which single precision holds
//    only as an infinity, and an axis whose maximum does not lie kSmallestValueRange (in
//    stored units) or more above its minimum (the maximum box; a maximum of 0 is automatic and
//    not judged here), and a grid interval so small that the grid's last line
//    (report::kLastGridLine) stops short of a given maximum.
//  * A value that cannot be drawn keeps the text it was typed as: showing its item again (the
//    refusal, another item and back, an activation) puts that text in its box, never the seven
//    digits of the number read from it, which may name a value that fits (420.00003 mm shows
//    as 420) or stand for no number the person typed ("Inf" for 1e39). So "適用" pressed again
//    refuses it again. The same holds for a minimum and a maximum whose range is refused.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "report/depth_plot_settings.h"

namespace morv::resultwin {

inline constexpr const char* kPanelWidthRefused = "表示幅には0または1以上420mm以下の値を指定してください。";
inline constexpr const char* kAxisValueRefused = "表示範囲と間隔には絶対値が3.4E+38以下の数値を指定してください。";
inline constexpr const char* kGridIntervalRefused = "間隔には表示範囲の最大値の32767分の1以上の値を指定してください。";

// The largest axis minimum, maximum or interval, in magnitude: a round bound just inside the
// single precision range (3.4028235E+38), so that a value the message allows is always held.
inline constexpr float kLargestAxisValue = 3.4e38f;

// The narrowest panel, in mm: nearly four pixels of the view (a pixel is 15 twips, 0.26 mm), so
// that its two frame lines stand apart with room between them; half of it is under two pixels,
// where the lines run together. Narrower still, the panel vanishes from the screen, and its
// value scale runs towards infinity.
inline constexpr float kNarrowestPanelMm = 1.0f;

// The shortest span of stored values a curve panel's axis may show, maximum less minimum
// divided by the item's factor. Every maximum of a run is at least this (the result import's
// floor) and the report draws a span below it as 1: a shorter axis shows no maximum as a value,
// and its scale (width / span) runs beyond what single precision and the sheet hold (1e-38 over
// 0 makes it infinite; 1e-16 puts the curve 1e20 mm off the sheet).
inline constexpr float kSmallestValueRange = 0.00001f;

// The refusal of an item's axis range: "表示範囲の最大値には最小値より0.001以上大きい値を指定して
// ください。", the least span in the item's display unit.
std::string AxisRangeRefusedText(int item);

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
    // False, with a message and nothing written, when a value cannot be drawn (Conventions):
    // the item at fault is then the one shown and refused() names its box.
    bool Apply();
    enum class Box { None, Length, Min, Max, Interval };
    Box refused() const { return refused_; }
    // Called by Apply() once the item at fault is the one shown and refused() names its box,
    // before the message: the window shows that item, so that the message stands over it and
    // the boxes the window takes back when it is activated again are that item's.
    std::function<void()> showRefusal;

    int current() const { return items_.ItemCurrent; }
    bool hidden(int item) const { return workHidden_[std::size_t(item)] != 0; }
    std::int16_t layerStyle() const { return workLayerStyle_; }
    std::string title;                                     // lblTitl
    std::string lengthText, minText, maxText, intervalText;
    bool rangeEnabled = true;       // txtMin and txtMax: items with a horizontal axis
    bool layerStyleVisible = false; // fraSTNR: the layer curves (items 9 and 10)

private:
    // The text of a box taken into the working copy of the shown item; a text whose value
    // cannot be drawn is kept to be shown again.
    void Take(Box box, const std::string& text, std::array<float, 21>& work);
    // What a box of the current item shows: the kept text, else the value's seven digits.
    std::string TextOf(Box box, float value) const;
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
    std::array<std::array<std::optional<std::string>, 5>, 21> refusedText_{};  // per item and Box
    int shown_ = 0;
    Box refused_ = Box::None;
};

}  // namespace morv::resultwin
