// axis_settings_edit.cpp - AxisSettingsEdit: the working copy of the axis settings dialog.
#include "resultwin/axis_settings_edit.h"

#include <cmath>

#include "report/plot_scaling.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::resultwin {

namespace {

// The number of a box in single precision; the text of an infinity reads as one, not as 0.
float numberOf(const std::string& s) { return static_cast<float>(text::leadingNumberOrNonFinite(s)); }

bool drawableWidth(float w) { return w == 0 || (w >= kNarrowestPanelMm && w <= report::kLargestSheetMm); }
bool drawableAxisValue(float v) { return std::fabs(v) <= kLargestAxisValue; }

bool hasValueAxis(int item) { return item > 3; }

// Whether an item's axis spans enough stored values to be drawn: always for the panels without
// a horizontal axis and for an automatic maximum (0), which the panel takes from the run.
bool drawableRange(int item, float min, float max) {
    if (!hasValueAxis(item) || max == 0) return true;
    // in double: the span of two limits single precision holds may lie beyond it
    return (double(max) - double(min)) / report::PlotItemOf(item).factor >= double(kSmallestValueRange);
}

// Whether the grid of an item's axis reaches its maximum. The lines are counted from 0 in steps
// of the interval and the last one is line kLastGridLine: a smaller interval leaves the far part
// of the panel without lines and piles the labels of the near part at its left edge. An
// automatic maximum (0) is the panel's to take from the run and is not judged here.
bool drawableInterval(int item, float max, float interval) {
    if (!hasValueAxis(item) || !(max > 0) || !(interval > 0)) return true;
    return double(max) / double(interval) <= double(report::kLastGridLine);
}

}  // namespace

std::string AxisRangeRefusedText(int item) {
    const float least = kSmallestValueRange * report::PlotItemOf(item).factor;
    return "表示範囲の最大値には最小値より" + text::formatSingle(least, "0.#####") + "以上大きい値を指定してください。";
}

void AxisSettingsEdit::Load() {
    for (int i = 1; i <= report::PlotItemSettings::kItems; ++i) {
        const auto u = std::size_t(i);
        workHidden_[u] = items_.ItemHidden[u] != 0 ? 1 : 0;
        workWidth_[u] = items_.ItemWidth[u];
        workMin_[u] = items_.ItemMin[u];
        workMax_[u] = items_.ItemMax[u];
        workInterval_[u] = items_.ItemInterval[u];
    }
    workLayerStyle_ = items_.ItemLayerStyle == 1 ? 1 : 0;
    refusedText_ = {};
}

void AxisSettingsEdit::Activate() {
    SelectItem(items_.ItemCurrent >= 1 && items_.ItemCurrent <= 11 ? items_.ItemCurrent : 1);
}

void AxisSettingsEdit::SelectItem(int item) {
    if (item < 1 || item > report::PlotItemSettings::kItems) return;
    TakeBoxes();
    items_.ItemCurrent = static_cast<std::int16_t>(item);
    ShowItem();
}

void AxisSettingsEdit::ToggleHidden(int item) {
    if (item < 1 || item > report::PlotItemSettings::kItems) return;
    TakeBoxes();
    items_.ItemCurrent = static_cast<std::int16_t>(item);
    workHidden_[cur()] = static_cast<std::int16_t>(1 - workHidden_[cur()]);
    ShowItem();
}

void AxisSettingsEdit::SetHidden(int k) { workHidden_[shown()] = static_cast<std::int16_t>(k == 1 ? 1 : 0); }

void AxisSettingsEdit::LengthFinished() { Take(Box::Length, lengthText, workWidth_); }
void AxisSettingsEdit::MinFinished() { Take(Box::Min, minText, workMin_); }
void AxisSettingsEdit::MaxFinished() { Take(Box::Max, maxText, workMax_); }
void AxisSettingsEdit::IntervalChanged() { Take(Box::Interval, intervalText, workInterval_); }

void AxisSettingsEdit::Take(Box box, const std::string& text, std::array<float, 21>& work) {
    const float v = numberOf(text);
    work[shown()] = v;
    std::optional<std::string>& kept = refusedText_[shown()][std::size_t(box)];
    bool drawable = box == Box::Length ? drawableWidth(v) : drawableAxisValue(v);
    if (box == Box::Min || box == Box::Max) drawable = drawable && drawableRange(shown_, workMin_[shown()], workMax_[shown()]);
    if (box == Box::Interval) drawable = drawable && drawableInterval(shown_, workMax_[shown()], v);
    if (drawable)
        kept.reset();
    else
        kept = text;
}

std::string AxisSettingsEdit::TextOf(Box box, float value) const {
    const std::optional<std::string>& kept = refusedText_[cur()][std::size_t(box)];
    return kept ? *kept : text::generalSingle(value);
}

void AxisSettingsEdit::TakeBoxes() {
    if (shown_ < 1) return;
    LengthFinished();
    if (rangeEnabled) {
        MinFinished();
        MaxFinished();
    }
    IntervalChanged();
}

void AxisSettingsEdit::Previous() {
    if (items_.ItemCurrent > 1) SelectItem(items_.ItemCurrent - 1);
}

void AxisSettingsEdit::Next() {
    if (items_.ItemCurrent >= 1 && items_.ItemCurrent <= 10) SelectItem(items_.ItemCurrent + 1);
}

bool AxisSettingsEdit::Apply() {
    TakeBoxes();
    refused_ = Box::None;
    // A panel no sheet holds, of a negative width or of less than two pixels is never drawn: it
    // could not be drawn on screen either. An axis value beyond single precision would be stored
    // as an infinity, and the panel then shows no axis at all; so would an axis too short for
    // its scale. Items 1..3 offer no range, so theirs is not taken.
    for (int i = 1; i <= report::PlotItemSettings::kItems && refused_ == Box::None; ++i) {
        const auto u = std::size_t(i);
        std::string message = kAxisValueRefused;
        if (!drawableWidth(workWidth_[u])) refused_ = Box::Length, message = kPanelWidthRefused;
        else if (hasValueAxis(i) && !drawableAxisValue(workMin_[u])) refused_ = Box::Min;
        else if (hasValueAxis(i) && !drawableAxisValue(workMax_[u])) refused_ = Box::Max;
        else if (!drawableAxisValue(workInterval_[u])) refused_ = Box::Interval;
        else if (!drawableRange(i, workMin_[u], workMax_[u])) refused_ = Box::Max, message = AxisRangeRefusedText(i);
        else if (!drawableInterval(i, workMax_[u], workInterval_[u])) refused_ = Box::Interval, message = kGridIntervalRefused;
        if (refused_ != Box::None) {
            SelectItem(i);
            if (showRefusal) showRefusal();
            messages_.inform(message);
            return false;
        }
    }
    for (int i = 1; i <= report::PlotItemSettings::kItems; ++i) {
        const auto u = std::size_t(i);
        items_.ItemHidden[u] = workHidden_[u];
        items_.ItemWidth[u] = workWidth_[u];
        items_.ItemMin[u] = workMin_[u];
        items_.ItemMax[u] = workMax_[u];
        items_.ItemInterval[u] = workInterval_[u];
    }
    items_.ItemLayerStyle = workLayerStyle_;
    return true;
}

void AxisSettingsEdit::ShowItem() {
    const int item = items_.ItemCurrent;
    shown_ = item;
    lengthText = TextOf(Box::Length, workWidth_[cur()]);
    minText = TextOf(Box::Min, workMin_[cur()]);
    maxText = TextOf(Box::Max, workMax_[cur()]);
    intervalText = TextOf(Box::Interval, workInterval_[cur()]);
    title = std::string(report::PlotItemOf(item).settingsTitle);
    // The depth axis and the layer-text panels have no horizontal axis; only the layer curves
    // have a plot form.
    rangeEnabled = hasValueAxis(item);
    layerStyleVisible = item == 9 || item == 10;
}

}  // namespace morv::resultwin
