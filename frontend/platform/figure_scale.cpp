// figure_scale.cpp - the judgement of a figure's scale and the word of a panel that has none.
#include "platform/figure_scale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::platform {

bool SingleHolds(double v) { return std::fabs(v) <= static_cast<double>(FLT_MAX); }

FigureScale FigureScaleOf(double length, double from, double to, double low, double high) {
    FigureScale s;
    if (!(length > 0) || !std::isfinite(length)) return s;  // a panel of no length shows nothing
    const auto tooLarge = [] { return FigureScale{ScaleFit::TooLarge, 0}; };
    if (!SingleHolds(from) || !SingleHolds(to)) return tooLarge();
    const double span = to - from;
    if (!(span > 0)) return s;  // an empty or reversed range
    const double factor = length / span;
    const auto kept = static_cast<float>(factor);
    if (!std::isfinite(factor) || !std::isfinite(kept) || !(kept > 0)) return tooLarge();
    if (!SingleHolds(low) || !SingleHolds(high)) return tooLarge();
    // Where the values land, measured from the axis' start: within the axis and as far again
    // beyond it as kReachLengths lengths.
    const double reach = kReachLengths * length;
    for (const double v : {low, high}) {
        const double at = (v - from) * factor;
        if (!(at >= -reach && at <= length + reach)) return tooLarge();
    }
    s.fit = ScaleFit::Fits;
    s.factor = factor;
    return s;
}

void DrawValuesTooLarge(DrawSurface& s, double left, double top, double right, double bottom) {
    const double width = right - left, height = std::fabs(bottom - top);
    if (!(width > 0) || !(height > 0)) return;
    const double down = bottom > top ? 1.0 : -1.0;  // figure y towards the device's bottom
    const DrawState kept = s.state();
    const double keptX = s.currentX(), keptY = s.currentY();
    s.setTextAngle(0);  // measured upright; the box of a turned text is the same box turned
    const bool upright = s.textWidth(kValuesTooLargeText) <= width || width >= height;
    const double room = upright ? width : height;
    double points = kept.fontSize;
    while (s.textWidth(kValuesTooLargeText) > room && points - 0.1 >= kSmallestWordPoints) {
        points -= 0.1;
        s.setFontSize(points);
    }
    const double w = s.textWidth(kValuesTooLargeText), h = s.textHeight(kValuesTooLargeText);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    if (upright) {
        s.text(cx - w / 2, cy - down * h / 2, kValuesTooLargeText);
    } else {
        // Turned a quarter to the left about its top-left corner, the text runs upwards from it
        // and its lines stand to the right of it.
        s.setTextAngle(90);
        s.text(cx - h / 2, cy + down * w / 2, kValuesTooLargeText);
    }
    s.setState(kept);
    s.moveTo(keptX, keptY);
}

std::optional<double> LabelInsideFrame(double centredLeft, double width, double frameLeft, double frameRight,
                                       double room) {
    const double from = frameLeft + room, to = frameRight - room - width;
    if (!(from <= to)) return std::nullopt;
    return std::clamp(centredLeft, from, to);
}

bool AxisMarks::mark(double at) {
    if (at - lastMark_ < separation_) return false;
    lastMark_ = at;
    return true;
}

bool AxisMarks::label(double left, double right) {
    if (left < labelEnd_) return false;
    labelEnd_ = right + gap_;
    return true;
}

std::int64_t AxisMarks::Stride(double spacing, double separation) {
    if (!(separation > 0) || spacing >= separation) return 1;  // no room asked, or apart already
    if (!(spacing > 0)) return kLargestStride;                  // no spacing, or not a number
    std::int64_t stride = 1;
    while (stride < kLargestStride && double(stride) * spacing < separation) stride *= 10;
    return stride;
}

std::int64_t AxisMarks::NextLabelStride(std::int64_t k) {
    std::int64_t decade = 1;
    while (decade <= k / 10) decade *= 10;
    const std::int64_t lead = k / decade;
    return lead == 1 ? 2 * decade : lead == 2 ? 5 * decade : 10 * decade;
}

std::int64_t AxisMarks::LabelStride(double spacing, double room) {
    if (!(room > 0) || spacing >= room) return 1;  // no room asked, or apart already
    if (!(spacing > 0)) return kLargestStride;     // no spacing, or not a number
    for (std::int64_t k = 1; k < kLargestStride; k = NextLabelStride(k))
        if (double(k) * spacing >= room) return k;
    return kLargestStride;
}

int AxisMarks::EndsKeepingStride(int intervals, double spacing, double room) {
    for (int d = 1; d < intervals; ++d)
        if (intervals % d == 0 && double(d) * spacing >= room) return d;
    return std::max(intervals, 1);
}

void RegularLabels::measure(std::int64_t n, double width) {
    const double at = double(n) * spacing_;
    place(n, at - width / 2, at + width / 2);
}

void RegularLabels::place(std::int64_t n, double left, double right) {
    placed_.push_back({n, left, right});
    chosen_ = false;
}

bool RegularLabels::fit(std::int64_t k) const {
    double end = -HUGE_VAL;
    for (const Placed& p : placed_) {
        if (p.n % k != 0) continue;
        if (!(p.left >= end + gap_)) return false;  // runs into the one before (or is no number)
        end = p.right;
    }
    return true;
}

void RegularLabels::choose() const {
    chosen_ = true;
    std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) { return a.n < b.n; });
    const auto next = AxisMarks::NextLabelStride;
    auto round = [](std::int64_t k) {  // one of 1, 2, 5, 10, 20, 50, ...
        while (k % 10 == 0) k /= 10;
        return k == 1 || k == 2 || k == 5;
    };
    if (end_ == RowEnd::MayGo || placed_.empty() || placed_.back().n == 0) {
        for (stride_ = 1; stride_ < AxisMarks::kLargestStride; stride_ = next(stride_))
            if (fit(stride_)) return;
        return;
    }
    const std::int64_t last = placed_.back().n < 0 ? -placed_.back().n : placed_.back().n;
    // the round steps on which the last mark lies, then its other divisors
    for (stride_ = 1; stride_ <= last; stride_ = next(stride_))
        if (last % stride_ == 0 && fit(stride_)) return;
    for (stride_ = 3; stride_ <= last; ++stride_)
        if (last % stride_ == 0 && !round(stride_) && fit(stride_)) return;
    stride_ = 0;
}

bool RegularLabels::written(std::int64_t n) const {
    if (!chosen_) choose();
    if (placed_.empty()) return false;
    if (stride_ == 0) return n == placed_.back().n;
    if (n % stride_ == 0) return true;
    // the least multiple of the stride not below the first mark lies beyond the last: none
    // between
    const std::int64_t first = placed_.front().n, last = placed_.back().n;
    const std::int64_t q = first / stride_, up = q * stride_ >= first ? q * stride_ : (q + 1) * stride_;
    return n == first && up > last;
}

std::string FigureNumberText(float v, std::string_view pattern) {
    if (!(std::fabs(v) >= kFixedFormBelow)) return text::formatSingle(v, pattern);
    const std::size_t kept = pattern.find_last_not_of(' ');
    const std::size_t blanks = kept == std::string_view::npos ? pattern.size() : pattern.size() - kept - 1;
    return text::generalSingle(v) + std::string(blanks, ' ');
}

}  // namespace morv::platform
