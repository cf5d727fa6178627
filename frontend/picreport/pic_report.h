// pic_report.h - the picture-box report frmAllPrint: the result report of the last run as a
// stack of picture pages - the depth distribution of the maxima, the stress-strain and
// stress-path pages (five layers a page) and the acceleration time-history pages (six nodes a
// page) - its paging, and the printing of all its pages.
//
// The pages are the figures of the depth view, the stress-strain viewer and the time-history
// viewer, drawn with this report's constants on its picture pages and on paper; this file holds
// what is the report's own: which page is which, its page label and jump targets, the page and
// picture geometry, the defaults it sets when it loads, and the sheets it prints.
//
// Conventions
//  * Picture pages are numbered from 0 (the depth page) to LastPicPage; the stress-strain pages
//    are 1..WavePicBase, the time-history pages WavePicBase + 1..LastPicPage.
//  * Picture pages are drawn in the figure's own units laid over the picture (PictureOf);
//    paper is drawn in millimetres from the sheet's corner.
//  * The report reads the case and results of the session and writes the depth-plot settings,
//    the automatic axes of its depth panels and the time-history page plan, which stay so after
//    the window closes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/draw_painter.h"
#include "platform/draw_surface.h"
#include "resultwin/depth_figure.h"

namespace morv::picreport {

inline constexpr int kPicPages = 38;         // picture boxes PicResult(0..37)
inline constexpr int kLoopRows = 5;          // layers a stress-strain page
inline constexpr int kWaveSlots = 6;         // nodes a time-history page
inline constexpr float kDepthPageTop = 400;  // twips of the depth picture above the panel frames
inline constexpr float kHeaderHeight = 18.5f;  // mm of the title band above the depth plot
inline constexpr const char* kReportFace = "ＭＳ ゴシック";

// Which picture page holds what, for a column of nl layers (taken into 0..99).
struct PicPages {
    int nl = 0;
    int WavePicBase = 0;  // stress-strain pages: (NL - 1) \ 5 + 1, none without layers
    int wavePages = 0;    // time-history pages: NL \ 6 + 1, the NL + 1 nodes with the base
    int LastPicPage = 0;  // WavePicBase + wavePages

    enum class Kind { Depth, Loop, Wave };
    Kind kindOf(int k) const { return k == 0 ? Kind::Depth : (k <= WavePicBase ? Kind::Loop : Kind::Wave); }
    int total() const { return LastPicPage + 1; }
};
PicPages PicPagesFor(int nl);

// "Page " k + 1 "/" LastPicPage + 1, for picture page k.
std::string PageLabel(int shown, int lastPicPage);
inline constexpr const char* kUnloadedLabel = "Page0/0";

// The picture page on view and the page buttons.
class PicNavigator {
public:
    explicit PicNavigator(const PicPages& pages) : pages_(pages) {}
    int ShownPicPage = 0;
    // The page each button shows; "前ページ" and "次ページ" stop at the ends (nullopt).
    std::optional<int> Before() const;
    std::optional<int> Next() const;
    int Dep() const { return 0; }
    int Str() const { return 1; }
    int Wave() const { return pages_.WavePicBase + 1; }
    std::string label() const { return PageLabel(ShownPicPage, pages_.LastPicPage); }

private:
    PicPages pages_;
};

// A picture page: its size in twips and the figure units laid over it.
struct PictureSetup {
    int widthTwips = 6386;
    int heightTwips = 9000;
    platform::FigureUnits units;
};

// Sheets of paper: the printer or a PDF writer.
class PicPaper {
public:
    virtual ~PicPaper() = default;
    virtual bool begin(const platform::PaperSetup& first) = 0;
    virtual bool newPage(const platform::PaperSetup& next) = 0;
    virtual bool end() = 0;
    virtual platform::DrawSurface& surface() = 0;
};

// PicPaper on a paper surface (QPrinter or QPdfWriter).
class PaperSheets : public PicPaper {
public:
    explicit PaperSheets(platform::PaperSurface& paper) : paper_(paper) {}
    bool begin(const platform::PaperSetup& first) override { return paper_.begin(first); }
    bool newPage(const platform::PaperSetup& next) override { return paper_.newPage(next); }
    bool end() override { return paper_.end(); }
    platform::DrawSurface& surface() override { return paper_; }

private:
    platform::PaperSurface& paper_;
};

class PicReport {
public:
    explicit PicReport(app::Session& session) : s_(session) {}

    // The window's load: the depth page's defaults (length 135 mm when 0, the range clamped into
    // the column), the default panel order and widths, the automatic axes of the depth panels,
    // and the report's acceleration pages written into the page plan.
    void Load();
    const PicPages& pages() const { return pages_; }

    // The picture page k and what it shows.
    PictureSetup PictureOf(int k) const;
    // Draws picture page k on a cleared surface whose units are PictureOf(k).units.
    void DrawPicture(int k, platform::DrawSurface& s);

    // The paper of page k: the depth page on A3 portrait when its axis is longer than 150 mm,
    // else A4 landscape; every other page in portrait on the depth page's paper (A3 or A4),
    // drawn in the same millimetres from the sheet's corner.
    platform::PaperSetup PaperOf(int k) const;
    // Prints the pages `pages` (numbered from 1: picture page k is page k + 1; none given: every
    // page), each on its own sheet; false when the device failed (the document is ended all the
    // same). The picture pages are not touched. A depth axis length or bottom of 0 stored since
    // the load is first made what the load makes of it (DepthScale::ApplyZeroDefaults).
    bool Print(PicPaper& paper, const std::vector<int>& pages = {});

private:
    void DrawDepthPage(platform::DrawSurface& s, bool paper, double sheetHeightMm);
    void DrawPorePressureLegend(platform::DrawSurface& s, double left, const resultwin::PanelForm& f, bool paper);
    void DrawLoopPage(int page, platform::DrawSurface& s, bool paper, double widthUnits, double heightUnits);
    void DrawWavePage(int page, platform::DrawSurface& s, bool paper);
    bool a3Depth() const;
    double mmPerTwip() const;

    // Page k in the figure's units (width x height): on its picture, or on paper.
    void DrawPage(int k, platform::DrawSurface& s, bool paper, double widthUnits, double heightUnits);

    app::Session& s_;
    PicPages pages_;
};

}  // namespace morv::picreport
