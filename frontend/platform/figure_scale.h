// figure_scale.h - how a figure puts its values on an axis: the scale of a panel, computed in
// double precision and judged here for every figure of the program (report pages, the depth
// view, both viewers, the picture-box report, the calibration plots, the wave preview).
//
// A panel shows the values `from` .. `to` along an axis `length` figure units long: a value v
// lands (v - from) x factor from the axis' start, factor = length / (to - from). Whether the
// axis is automatic (from the peak of the values) or typed, the figure asks FigureScaleOf and
// draws its values only when the scale fits:
//  * Empty: the axis has no length, or no span (`to` not above `from`). The panel shows what
//    it shows of an empty range: its frame and title.
//  * TooLarge: the values cannot be put on the page at this scale - a limit of the axis, or a
//    value drawn, that single precision (in which every figure keeps its axes and values) does
//    not hold; a factor that is not a positive finite number in single precision; or a value
//    drawn that lands more than kReachLengths times the axis' length beyond either end of it.
//    The panel shows its frame and title, and kValuesTooLargeText in its plot area
//    (DrawValuesTooLarge).
//  * Fits: the factor is given. A figure that keeps its scale in single precision, as its
//    design says, may keep the factor so once it fits; it never computes one that does not.
//    The span to - from, and a value's distance from `from`, it takes in double precision:
//    they may lie beyond single precision when the limits do not (-0.195 to 1.3 times a peak
//    of 2.6e38 spans 4e38).
// Every quantity is taken in double precision, so a product such as 1.3 x the peak x 100 is
// seen for what it is instead of as an infinity.
//
// The marks of an axis - its grid lines, ticks and their labels - go through AxisMarks, so
// that however fine the interval typed or derived, an axis carries no more of them than it
// has room for.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_surface.h"

namespace morv::platform {

// What a panel whose values cannot be drawn says in its plot area.
inline constexpr std::string_view kValuesTooLargeText = "値が大きすぎて描画できません";

// How far beyond its axis a value may land, in lengths of the axis: values past a typed
// maximum run off their panel as the figures draw them (into the neighbouring panels on paper),
// as far as this; farther the panel says that its values are too large.
inline constexpr double kReachLengths = 1000.0;

enum class ScaleFit : std::uint8_t { Fits, Empty, TooLarge };

struct FigureScale {
    ScaleFit fit = ScaleFit::Empty;
    double factor = 0;  // figure units per unit of value; 0 unless the scale fits
    bool fits() const { return fit == ScaleFit::Fits; }
    bool tooLarge() const { return fit == ScaleFit::TooLarge; }
};

// Whether single precision holds v: a finite number no larger in magnitude than the largest
// float.
bool SingleHolds(double v);

// The scale of an axis `length` figure units long over the values from..to, on which the values
// drawn lie between `low` and `high` (either order).
FigureScale FigureScaleOf(double length, double from, double to, double low, double high);
// The same when every value drawn lies on the axis.
inline FigureScale FigureScaleOf(double length, double from, double to) {
    return FigureScaleOf(length, from, to, from, to);
}

// kValuesTooLargeText in the middle of the box whose top-left corner as the device shows it is
// (left, top) and whose bottom-right corner is (right, bottom), in figure units (on a figure
// whose y runs upwards `top` is the larger y), in the text colour and font face in force: across the box at the font size in force when it fits the box's
// width; otherwise turned to read upwards when the box is taller than wide; the size goes down
// by tenths until the text fits the box's longer side, never below kSmallestWordPoints. The
// surface's drawing state and current position are as they were afterwards.
inline constexpr double kSmallestWordPoints = 4.0;
void DrawValuesTooLarge(DrawSurface& s, double left, double top, double right, double bottom);

// The marks of one axis, taken in the order they are drawn, rising along it (figure units):
//  * a mark (a grid line, a tick) nearer than `separation` to the last one drawn would run
//    into it on the device and is left out;
//  * a label that would run into the one before it, or follow it closer than `gap`, is left
//    out; its mark stays.
// A row of marks at a regular spacing is thinned beforehand by Stride, so that only the marks
// drawn are ever made, and its labels by RegularLabels, so that those written keep one step.
class AxisMarks {
public:
    AxisMarks(double separation, double gap) : separation_(separation), gap_(gap) {}
    // Whether the mark at `at` is drawn; a mark drawn is remembered.
    bool mark(double at);
    // Whether the label from `left` to `right` is drawn; a label drawn is remembered.
    bool label(double left, double right);

    // Every how many marks of a row `spacing` apart one is drawn, so that the marks drawn stand
    // `separation` apart: 1 when they do already, else the least power of ten that does (every
    // tenth, hundredth, ... mark), so that the marks kept fall on round multiples of the row's
    // own. kLargestStride for a spacing of 0 or one that is not a number.
    static std::int64_t Stride(double spacing, double separation);
    static constexpr std::int64_t kLargestStride = 1000000000000000000;
    // Every how many labels of a row `spacing` apart one is written, so that the labels written
    // stand at least `room` apart (the widest label and the gap after it): the least of 1, 2,
    // 5, 10, 20, 50, ... that does, so that the labels kept stand at one regular step on round
    // multiples of the row's own. kLargestStride for a spacing of 0 or one that is not a number.
    static std::int64_t LabelStride(double spacing, double room);
    // The step of labels after k in the row 1, 2, 5, 10, 20, 50, ... (k one of them).
    static std::int64_t NextLabelStride(std::int64_t k);
    // The same for a row of labels over `intervals` equal intervals whose two ends are both
    // labelled (the limits of an axis): the least divisor of `intervals` at which labels
    // `spacing` apart stand `room` apart, so that both ends keep theirs; `intervals` (the ends
    // alone) when none does.
    static int EndsKeepingStride(int intervals, double spacing, double room);

private:
    double separation_, gap_;
    double lastMark_ = -HUGE_VAL, labelEnd_ = -HUGE_VAL;
};

// The labels of a row of marks, thinned to one regular step where they would run into each
// other. Mark n stands for n times the row's own step (n counted from the row's zero, negative
// below it), and each label is placed where the figure writes it, from `left` to `right` along
// the axis (figure units, measured in the font of the surface that draws it; rising with n).
// The labels written are those of every k-th mark (n a multiple of k), k the least of 1, 2, 5,
// 10, 20, 50, ... at which each label written stands at least `gap` after the one before it,
// where each is written: so labels are thinned only where they really run into each other, and
// those written stand at one step on round multiples (0 20 40 60 ..., never 0 20 40 60 90 120
// ..., which labels left out one by one, each as it would run into the one before, make of a
// regular row). A row none of whose marks is such a multiple (a few lines far from zero) writes
// the label of its first mark alone.
// A row that keeps its end (RowEnd::Kept: the grid of an axis, whose last line stands for the
// greatest value up to the axis maximum) takes k among the steps on which its last mark lies:
// 1, 2, 5, 10, ... that divide the last mark's n, then its other divisors (0 30 60 90 of a row
// to 90); where not even the first and the last stand apart, the last label alone.
// Every label the row may write is placed first; then written() says which are.
enum class RowEnd : std::uint8_t { MayGo, Kept };
class RegularLabels {
public:
    // `spacing`: the distance of two neighbouring marks, for labels placed by measure().
    RegularLabels(double spacing, double gap, RowEnd end = RowEnd::MayGo) : spacing_(spacing), gap_(gap), end_(end) {}
    // The label of mark n, `width` wide and centred on its mark.
    void measure(std::int64_t n, double width);
    // The label of mark n, written from `left` to `right`.
    void place(std::int64_t n, double left, double right);
    bool written(std::int64_t n) const;

private:
    struct Placed {
        std::int64_t n;
        double left, right;
    };
    // Whether the labels of the marks that are multiples of k stand `gap` apart.
    bool fit(std::int64_t k) const;
    void choose() const;

    double spacing_, gap_;
    RowEnd end_;
    mutable std::vector<Placed> placed_;  // in the order of n once chosen
    mutable bool chosen_ = false;
    mutable std::int64_t stride_ = 1;  // every stride_-th mark's label; 0: the last label alone
};

// Where a label of a panel's value axis is written along it, between the panel's frame lines
// `frameLeft` and `frameRight`: where the figure centres it on its line (its left end at
// `centredLeft`; `width` wide in the font it is written in), moved inside the frame where it
// would come nearer than `room` - a digit of that font - to either frame line. So a label never
// touches a frame line, and the labels of two panels side by side, each kept a digit inside its
// own frame, stand two digits apart at least: the last label of one panel and the first of the
// next ("100" and "50") never read as one number ("10050"), on screen, on paper or in a PDF.
// Its left end; nothing for a label the panel is too narrow to hold so, which is left out
// rather than written over its neighbours. (A line outside the panel is the figure's to leave
// unlabelled: its label would stand for a value the panel does not show.)
std::optional<double> LabelInsideFrame(double centredLeft, double width, double frameLeft, double frameRight,
                                       double room);

// A number written on a figure in a fixed pattern ("###0.00 ", "0"): in the pattern while its
// whole part has at most seven digits, all that single precision holds of it; from
// kFixedFormBelow on in the general number form ("2.6E+38"), followed by the blanks the pattern
// ends with, so that a huge value reads as a number in its place instead of forty digits
// running out of its panel. (The stress-strain ticks take the general form from the same size,
// report::kLoopExponentFrom.)
inline constexpr double kFixedFormBelow = 1e7;
std::string FigureNumberText(float v, std::string_view pattern);

}  // namespace morv::platform
