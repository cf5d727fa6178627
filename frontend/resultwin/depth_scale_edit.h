// depth_scale_edit.h - the depth scale dialog (frmDScl) without its widgets: the working copy
// of DepthScale, the three boxes as texts, the range by depth or by layer numbers, the division
// of the depth axis, and the writing of DepthScale when the dialog is closed.
//
// Conventions
//  * Range mode 0: the boxes hold depths in m; range mode 1: layer numbers 1..NL, the top box
//    the first shown layer and the bottom box the last. A fractional layer number is read by its
//    whole part wherever it is used, so a box never names a layer the checks did not allow.
//  * Equal division (every layer the same height) is offered only in range mode 1.
//  * Closing checks every box again, as if each had lost the focus, then refuses with a
//    message a range of zero or negative length (but 0 to 0 by depth, which the view draws as
//    the whole column), a range shorter than kShortestDepthRange (by depth or by the layers it
//    takes, whose bottoms may lie that close) and an axis length that is negative, shorter
//    than kShortestDepthAxisMm, longer than a depth page holds (report::kLongestDepthAxisMm)
//    or infinite or not a number ("inf", "nan", "1e999"); nothing is written then, the dialog
//    stays open and the box at fault is pointed out. The length is the leading number of its
//    box, as every box of the program reads it: "150mm" is 150, and a text without one ("",
//    ".", "abc") is 0, which is stored: the view draws it as 135 mm.
//  * A length the dialog refuses stays in its box as typed through every activation, so that
//    "閉じる" pressed again refuses it again: the number read from such a text is never put in
//    its place to be stored by the next press. So does the bottom of a range refused as too
//    short, until the box is typed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/case_data.h"
#include "platform/message_box.h"
#include "report/depth_plot_settings.h"

namespace morv::resultwin {

inline constexpr const char* kDepthRangeRefused = "表示範囲の上端が下端より浅くなるように指定してください。";
inline constexpr const char* kDepthRangeShortRefused = "表示範囲の上端と下端は0.01m以上離して指定してください。";

// The shortest depth range, in m (in equal division every range spans a layer or more): the
// depth labels are written to the centimetre, so a shorter range labels its top and bottom
// alike; and the depth scale (axis length / range) of a range near 0 runs beyond what single
// precision and the sheet hold (0 to 1e-38 m makes it infinite).
inline constexpr float kShortestDepthRange = 0.01f;
inline constexpr const char* kDepthLengthRefused = "表示長さ(mm)には0または100以上340以下の数値を指定してください。";

// The shortest depth axis the panels draw legibly, in mm. At 100 mm the metre-thick layers of
// the soil editor's 16-layer sample column (18.1 m) are 5.5 mm apart, 10 pixels on screen: the
// 6 pt values of the Vs and density panels, centred in each layer, clear the boundary lines
// above and below them by a pixel, and the depth labels centred on the boundaries stand apart
// (on paper a 9 pt label's 3.2 mm fits well inside the 5.5 mm). Shorter, the lines strike
// through the values: at 75 mm a metre is 7.5 pixels against the 7 of a value's digits. A
// screen panel also reaches a tenth of the axis below the plot, where the Vs and density
// panels write the base row in a box 200 twips (7.4 mm) deep, which any such length holds
// whole. (No length a sheet holds shows a column of 99 such layers whole legibly; there the
// range is narrowed.)
inline constexpr float kShortestDepthAxisMm = 100.0f;

class DepthScaleEdit {
public:
    DepthScaleEdit(const app::CaseData& caseData, report::DepthScale& depth, platform::MessageBox& messages)
        : case_(caseData), depth_(depth), messages_(messages) {}

    // Loading: a fresh working copy from DepthScale, in the range mode stored there.
    void Load();
    // Every activation: the three boxes from the working copy.
    void Activate();

    // The range option: 0 by depth in m, 1 by layer numbers (converts the boxes).
    void SelectRangeMode(int k);
    // The division option: 0 proportional to depth, 1 every layer the same height.
    void SelectDivision(int k);

    // A box left (or its editing finished): checked, corrected in place and taken.
    void MinFinished();
    void MaxFinished();
    void LengthFinished();

    // "閉じる": every box checked and taken, then DepthScale written. False, with a message and
    // nothing written, when the range or the length cannot be drawn; refused() then names the
    // box at fault.
    bool Close();
    enum class Box { None, Top, Bottom, Length };
    Box refused() const { return refused_; }

    // The boxes and the options as the dialog shows them.
    std::string minText, maxText, lengthText;
    int rangeMode() const { return workRangeMode_; }
    int division() const { return workDivision_; }
    bool depthRangeEnabled() const { return depthRangeEnabled_; }    // optDsc(0)
    bool equalDivisionEnabled() const { return equalEnabled_; }      // optDfmt(1)
    float workMin() const { return workDmin_; }
    float workMax() const { return workDmax_; }
    float workLength() const { return workLength_; }

private:
    // Whether closing may store the length a text gives, its leading number: 0 (drawn as
    // 135 mm) or a length from kShortestDepthAxisMm to report::kLongestDepthAxisMm.
    static bool StorableLength(const std::string& text);

    int nl() const;
    float layDepth(int i) const;  // 0..NL, clamped

    const app::CaseData& case_;
    report::DepthScale& depth_;
    platform::MessageBox& messages_;
    float workDmin_ = 0, workDmax_ = 0, workLength_ = 0;
    std::optional<std::string> refusedLength_;  // the length box's text when closing refuses it
    std::optional<std::string> refusedBottom_;  // the bottom box's text when its range is too short
    int workRangeMode_ = 0, workDivision_ = 0;
    bool depthRangeEnabled_ = true, equalEnabled_ = false;
    Box refused_ = Box::None;
};

}  // namespace morv::resultwin
