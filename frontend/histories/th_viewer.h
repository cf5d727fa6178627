// th_viewer.h - the time-history viewer's pages: the histories of the last run drawn page by
// page as the page plan prescribes, on the window or on paper, and the shown page written to
// "wave.out".
//
// Conventions
//  * Page coordinates are millimetres, x to the right and y downward: on the window 0..210 by
//    0..296 for a portrait page and 0..296 by 0..210 for a landscape one; on paper from the
//    corner of the sheet. Font sizes are in points on both.
//  * Text follows the current-position model of the drawing surface: a text hangs from its
//    top-left corner at the current position; one that continues the line leaves the position at
//    its right end, one that ends the line goes to x = 0 one text line lower.
//  * A page stacks up to 20 panels over one time axis. The time axis counts steps of DT from
//    the start of the record: stored step j of a history stands at step j - 1 (time (j - 1) DT),
//    so HistValues[k] holds stored step k + 1 and a record of NDATA steps spans NDATA - 1 steps.
//  * Channel codes are row x 10 + digit (1 ACC, 3 DIS, 4 STRS, 5 STRN, 7 PWPR, 8 VEL); the base
//    row NL + 1 shows its absolute displacement as DIS.
//  * Drawn values: acceleration, velocity and displacement x 100 (cm/s2, cm/s, cm), stress and
//    strain as stored (kN/m2, %), PWPR the excess pore-water pressure over the layer's largest
//    effective vertical stress.
//  * The plan is read as it stands; values that cannot be drawn are taken safely: a scale that
//    is 0, negative or not finite is automatic, and a time length that is 0, negative, not
//    finite or longer than 100 records spans the whole record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "app/selected_waves.h"
#include "platform/draw_surface.h"
#include "report/plot_scaling.h"
#include "report/report_plan.h"
#include "report/wave_page_plan.h"

namespace morv::histories {

// The page geometry by orientation (1 portrait, anything else landscape).
struct PageLayout {
    bool portrait = true;
    double width = 210, height = 296;      // page coordinates of the window's client area
    int windowWidthTwips = 5700, windowHeightTwips = 8650;
    float plotWidth = 160, plotHeight = 240, plotTop = 15;
};
PageLayout LayoutOf(std::int16_t pageOrient);

// Steps between the viewer's time ticks (report::TimeTickInterval): the whole part of
// 1 / DT + 0.3, or 100 when that is 0.
inline constexpr std::int32_t kViewerTickFallback = 100;

// The label of an amplitude tick: " 100", "-50", " 1.5" for |v| >= 1, "  0" for 0, and the
// pattern (screen "0.######") below 1 in magnitude.
std::string AmplitudeLabel(float v, const char* smallPattern);

// The title width of a page title: 2 for every character at or above code 256, 1 for the rest.
int TitleWidth(const std::string& utf8);

// What the viewer needs of its window: the kept picture, cleared and laid out for a page.
class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;
    // Clears the picture and fits the window and its page coordinates to the layout.
    virtual void startPage(const PageLayout& layout) = 0;
    virtual platform::DrawSurface& surface() = 0;
    virtual void setCaption(const std::string& caption) = 0;
};

// A sheet of paper per page: the printer or a PDF file.
class ViewerPaper {
public:
    virtual ~ViewerPaper() = default;
    // Opens the next page (the first one opens the document) in its orientation; false when the
    // device refuses.
    virtual bool startPage(bool landscape) = 0;
    virtual platform::DrawSurface& surface() = 0;
    // Ends the document; false when the device reports an error.
    virtual bool end() = 0;
};

class WaveViewer {
public:
    enum Target : std::int16_t { Window = 0, Printer = 1 };

    WaveViewer(const app::CaseData& caseData, const app::ResultStore& results, report::WavePagePlan& plan);

    // Draws page CurPage on the window: the plan forgets channels of rows that no longer exist,
    // every panel is drawn, then the page captions, and the caption becomes
    // "時刻歴波形  " CurPage "/" PageCount.
    void DrawPage(ViewerWindow& window);
    // "戻る" and "進む": stop at the first and the last page; true when a page was drawn.
    bool PreviousPage(ViewerWindow& window);
    bool NextPage(ViewerWindow& window);
    // Every page of the plan on paper, each in its own orientation. The window is not touched and
    // CurPage is the shown page again afterwards. False when the device failed.
    bool PrintAllPages(ViewerPaper& paper);

    // The panels and page captions of page CurPage on a surface of page millimetres, without
    // the window's page frame.
    void DrawPageOn(platform::DrawSurface& s, Target target);

    // The columns of "wave.out" for page CurPage: the slots holding a channel of the table, in
    // slot order, as kinds of the selected-waves table.
    std::vector<app::WaveColumn> ExportColumns() const;
    // Writes "wave.out" for the shown page; why not when it could not be written (an older file
    // stays as it was).
    text::FileResult WriteShownPage(const std::filesystem::path& file) const;

    // Operations of one panel, exposed for the tests of their rules.
    void SetUpPage();
    void LoadHistory();
    void SetPanelScale(platform::DrawSurface& s, Target target);
    void DrawPanelAxes(platform::DrawSurface& s, Target target);
    void DrawClippedCurve(platform::DrawSurface& s);
    void DrawPageCaptions(platform::DrawSurface& s, Target target);
    float PlotX(double step) const { return g.PlotX(static_cast<float>(step)); }
    float PlotY(float v) const { return g.PlotY(v); }

    // State of the viewer; it lives as long as the program.
    std::int16_t CurPage = 1;
    std::int16_t CurSlot = 0;
    std::int16_t ViewStage = 0;  // 0 editor not opened yet, 1 draw page 1 at the next activation, 2 drawn
    std::vector<float> HistValues;
    float HistMax = 0;
    std::int32_t HistMaxIndex = 0;
    float AmpScale = 0;
    float HistDT = 0;
    std::int32_t ShownSteps = 0;
    report::PlotGeometry g;  // PlotHeight is the panel height once the margins are set
    // Lays every page out in portrait whatever its orientation in the plan (the picture-box
    // report draws the plan's pages on portrait picture pages).
    bool AlwaysPortrait = false;

    const report::WavePagePlan& plan() const { return plan_; }

private:
    double histPeak_ = 0;  // the largest drawn value of the panel, in double precision
    // whether the panel's scales fit (platform/figure_scale.h)
    platform::ScaleFit panelFit_ = platform::ScaleFit::Empty;

    int digitOf(int slot) const;
    // The last slot of page CurPage that holds a channel; 0 when none does.
    int lastFilledSlot() const;
    // The time ticks of the page's axis at its scale (report::WaveTimeTicks), their seconds
    // written at one regular step as far apart as the surface's labels need (NumberText at the
    // surface's font).
    std::vector<report::TimeTick> TimeTicks(platform::DrawSurface& s) const;
    void drawPanels(platform::DrawSurface& s, Target target);
    std::int32_t shownStepsFor(float length) const;

    const app::CaseData& case_;
    const app::ResultStore& results_;
    report::WavePagePlan& plan_;
};

}  // namespace morv::histories
