// depth_scale_edit.cpp - DepthScaleEdit: the working copy of the depth scale dialog.
#include "resultwin/depth_scale_edit.h"

#include <algorithm>
#include <cmath>

#include "text/number_text.h"

namespace morv::resultwin {

namespace {

constexpr float kDepthTolerance = 0.00001f;

float numberOf(const std::string& s) { return static_cast<float>(text::leadingNumber(s)); }
// The length a box's text gives: its leading number ("150mm" is 150, a text without one 0); the
// text of an infinity or of "not a number" reads as that value, never as 0.
double lengthOf(const std::string& s) { return text::leadingNumberOrNonFinite(s); }
// Whole part of a layer number (the largest whole number not above it).
int wholeOf(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v), -1e6, 1e6)) : 0; }
int wholeOf(const std::string& s) { return wholeOf(text::leadingNumber(s)); }
std::string textOf(float v) { return text::generalSingle(v); }

}  // namespace

int DepthScaleEdit::nl() const { return std::clamp<int>(case_.NL, 0, 100); }

float DepthScaleEdit::layDepth(int i) const {
    return case_.LayDepth[static_cast<std::size_t>(std::clamp(i, 0, nl()))];
}

void DepthScaleEdit::Load() {
    // In equal division the stored range is in layer-boundary numbers: back to depths.
    if (depth_.DepDivision == 1) {
        workDmin_ = layDepth(wholeOf(depth_.DepMin + 0.1));
        workDmax_ = layDepth(wholeOf(depth_.DepMax + 0.1));
    } else {
        workDmin_ = depth_.DepMin;
        workDmax_ = depth_.DepMax;
    }
    workLength_ = depth_.DepLength;
    refusedLength_.reset();
    refusedBottom_.reset();
    workRangeMode_ = depth_.DepRangeMode == 1 ? 1 : 0;
    depthRangeEnabled_ = true;
    workDivision_ = 0;
    if (workRangeMode_ == 1) {
        // The layer that holds the top depth, and the first layer whose bottom reaches the bottom.
        minText.clear();
        for (int i = 1; i <= nl(); ++i) {
            if (layDepth(i - 1) <= workDmin_ && workDmin_ < layDepth(i)) minText = std::to_string(i);
            if (layDepth(i) > workDmax_ - kDepthTolerance) {
                workDmax_ = float(i);
                break;
            }
        }
        workDmin_ = numberOf(minText);
        equalEnabled_ = true;
    } else {
        equalEnabled_ = false;
    }
    SelectDivision(depth_.DepDivision == 1 && workRangeMode_ == 1 ? 1 : 0);
}

void DepthScaleEdit::Activate() {
    minText = textOf(workDmin_);
    maxText = refusedBottom_ ? *refusedBottom_ : textOf(workDmax_);
    lengthText = refusedLength_ ? *refusedLength_ : textOf(workLength_);
}

void DepthScaleEdit::SelectRangeMode(int k) {
    if (k == workRangeMode_ || (k == 0 && !depthRangeEnabled_)) return;
    workRangeMode_ = k;
    refusedBottom_.reset();
    if (k == 1) {
        const float bottom = numberOf(maxText);
        for (int i = 1; i <= nl(); ++i) {
            if (layDepth(i) > workDmin_ && workDmin_ > layDepth(i - 1) - kDepthTolerance) minText = std::to_string(i);
            if (layDepth(i) > bottom - kDepthTolerance) {
                maxText = std::to_string(i);
                break;
            }
        }
        equalEnabled_ = true;
    } else {
        minText = textOf(layDepth(wholeOf(minText) - 1));
        maxText = textOf(layDepth(wholeOf(maxText)));
        SelectDivision(0);
        equalEnabled_ = false;
    }
    workDmin_ = numberOf(minText);
    workDmax_ = numberOf(maxText);
}

void DepthScaleEdit::SelectDivision(int k) {
    if (k == 1 && !equalEnabled_) return;
    workDivision_ = k;
    if (k == 1) {
        SelectRangeMode(1);
        depthRangeEnabled_ = false;
    } else {
        depthRangeEnabled_ = true;
    }
}

void DepthScaleEdit::MinFinished() {
    if (workRangeMode_ == 1) {
        const int n = wholeOf(minText);
        if (n < 1) minText = "1";
        else if (n > wholeOf(workDmax_)) minText = std::to_string(wholeOf(workDmax_));
        workDmin_ = float(wholeOf(minText));
    } else {
        const float v = numberOf(minText);
        if (!(v >= 0) || v >= workDmax_) minText = "0";
        workDmin_ = numberOf(minText);
    }
}

void DepthScaleEdit::MaxFinished() {
    if (refusedBottom_ && *refusedBottom_ != maxText) refusedBottom_.reset();
    if (workRangeMode_ == 1) {
        const int n = wholeOf(maxText);
        if (n < wholeOf(workDmin_)) maxText = std::to_string(wholeOf(workDmin_));
        else if (n > nl()) maxText = std::to_string(nl());
        workDmax_ = float(wholeOf(maxText));
    } else {
        const float v = numberOf(maxText);
        if (!(v >= workDmin_) || v > layDepth(nl())) maxText = textOf(layDepth(nl()));
        workDmax_ = numberOf(maxText);
    }
}

void DepthScaleEdit::LengthFinished() {
    workLength_ = static_cast<float>(lengthOf(lengthText));
    if (StorableLength(lengthText)) refusedLength_.reset();
    else refusedLength_ = lengthText;
}

bool DepthScaleEdit::StorableLength(const std::string& text) {
    const double length = lengthOf(text);
    return length == 0 || (length >= kShortestDepthAxisMm && length <= report::kLongestDepthAxisMm);
}

bool DepthScaleEdit::Close() {
    // Every box as if it had lost the focus: the top, then the bottom against it.
    MinFinished();
    MaxFinished();
    LengthFinished();

    float top = workDmin_, bottom = workDmax_;
    const bool equal = workDivision_ == 1;
    if (workRangeMode_ == 1) {
        // Layer numbers to ordinates: the top of the first layer, the bottom of the last.
        const int first = std::clamp(wholeOf(workDmin_), 1, std::max(nl(), 1));
        const int last = std::clamp(wholeOf(workDmax_), 0, nl());
        top = equal ? float(first - 1) : layDepth(first - 1);
        bottom = equal ? float(last) : layDepth(last);
    }
    refused_ = Box::None;
    // 0 to 0 by depth is stored as it is: a bottom of 0 is the bottom of the column.
    const bool wholeColumn = workRangeMode_ == 0 && top == 0 && bottom == 0;
    if (nl() < 1 || !(bottom > top || wholeColumn)) {
        refused_ = Box::Top;
        messages_.inform(kDepthRangeRefused);
        return false;
    }
    // In double, so that the span of two far ordinates is not lost; a range typed as 0.01 m
    // between depths whose single precision rounds it a little short is taken.
    if (!wholeColumn && double(bottom) - double(top) < double(kShortestDepthRange) - kDepthTolerance) {
        refused_ = Box::Bottom;
        refusedBottom_ = maxText;
        messages_.inform(kDepthRangeShortRefused);
        return false;
    }
    // A length of 0 is stored: the view draws it as 135 mm.
    if (!StorableLength(lengthText)) {
        refused_ = Box::Length;
        messages_.inform(kDepthLengthRefused);
        return false;
    }

    depth_.DepDivision = static_cast<std::int16_t>(workDivision_);
    for (int i = 1; i <= nl(); ++i) {
        const auto u = static_cast<std::size_t>(i);
        depth_.DepBoundary[u] = equal ? float(i) : case_.LayDepth[u];
        depth_.DepCenter[u] = equal ? float(i) - 0.5f : case_.LayMidDepth[u];
    }
    depth_.DepRangeMode = static_cast<std::int16_t>(workRangeMode_);
    depth_.DepMin = top;
    depth_.DepMax = bottom;
    depth_.DepLength = workLength_;
    return true;
}

}  // namespace morv::resultwin
