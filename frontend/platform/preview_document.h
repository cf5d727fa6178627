// preview_document.h - the print-preview document: pages of figures, each with its own paper.
//
// The report composes its pages on this document as it would on the print-preview control:
// it is a drawing surface in twips (1/1440 inch) measured from the top-left corner of the
// current page's paper (margins 0), with the pen, brush, font, text angle and current position
// of DrawSurface, and the document operations start, new page and end. The pages are kept as
// recorded figures, so the preview view shows them at any zoom, and print and PDF export draw
// them again on paper.
//
// Paper: setPaperSize takes a Windows paper-size code (8 = A3, 9 = A4), setOrientation 0 for
// portrait and 1 for landscape. Paper set while the current page holds no figure yet applies
// to that page (so a setting right after startDoc shapes the first page); otherwise it is kept
// for the page that newPage opens.
//
// Text metrics: the installed fonts' by default; tests hand in FixedTextMetrics.
//
// Polylines are kept as far as paper shows them: of a curve whose x never decreases (a time
// history) each 600 dpi dot's column keeps its first, lowest, highest and last point
// (ReducePerColumn), which draw the same column of dots; then a point that lies within a quarter
// of a printer dot (1/2400 inch) of the line through its kept neighbours is left out
// (ThinPolyline). Pages rendered at 600 dpi stay the same within antialiasing; a whole dot
// would let the sharp peaks of a dense curve move by a pixel. Of a curve that turns back (a
// stress-strain loop, a stress path), drawn with a pen of a width on the page, the pieces whose
// ink lies wholly under the ink of the pieces before them are left out too, and the pen is
// lifted where they were (DropHiddenPieces): the curve inks just what the thinned one inks.
// That is done on threads of its own from the moment a page is closed, while the next pages
// are composed; a page takes its curves back at a later page's start once all of them are done,
// and at the latest when the document is closed. Until then the page holds them as thinned.
#pragma once

#include <QImage>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_painter.h"
#include "platform/draw_recording.h"

class QPagedPaintDevice;

namespace morv::platform {

// A dot of a 600 dpi printer, in twips, and the finest detail a page keeps: a quarter of it.
inline constexpr double kPrinterDotTwips = 1440.0 / 600.0;
inline constexpr double kPageDetailTwips = kPrinterDotTwips / 4.0;

struct PreviewPage {
    PaperSetup paper;
    DrawList ops;
};

class PreviewDocument : public RecordingSurface {
public:
    explicit PreviewDocument(const TextMetrics* metrics = nullptr);
    ~PreviewDocument() override;

    // Paper of the page being composed, or of the next one (see above).
    void setPaperSize(int windowsPaperCode);
    void setOrientation(int orientation);  // 0 portrait, 1 landscape
    int paperSize() const { return pending_.paperCode; }
    int orientation() const { return pending_.landscape ? 1 : 0; }

    // Drops every page and opens page 1 with the paper in force.
    void startDoc();
    // Closes the current page and opens the next one with the paper in force.
    void newPage();
    // Closes the document; the pages stay for preview, print and export.
    void endDoc();
    bool building() const { return building_; }

    // Size of the current page's paper in twips.
    double pageWidth() const;
    double pageHeight() const;

    // Pages 1..pageCount(): the pages of the document, the current one included. A number
    // outside that range gives an empty A4 page.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const PreviewPage& page(int n) const;

    // The page the preview shows (1..pageCount(); kept inside that range).
    int previewPage() const { return shown_; }
    void setPreviewPage(int n);

    // Page n drawn on a white image at the given resolution (window pixels per inch), at a
    // device pixel ratio: on a scaled screen `pixelRatio` image pixels to each window pixel.
    QImage renderPage(int n, double dpi, double pixelRatio = 1.0) const;
    // Every page on a printer or PDF writer, each with its own paper; of a printer given a page
    // range (the print dialog's "pages from … to …"), the pages of the range. False with a reason
    // when the device cannot be opened or fails (PaperSurface::error), or no page is asked for.
    bool printTo(QPagedPaintDevice& device, std::string* error = nullptr) const;
    // Every page into a PDF file. The file is written whole or not at all: on failure an
    // existing file of that name is left as it was.
    bool exportPdf(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Called whenever pages are started or closed, or another page is to be shown (the preview
    // view refreshes).
    std::function<void()> changed;

protected:
    // A figure drawn before startDoc opens the document itself.
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    void drawFill(double x1, double y1, double x2, double y2) override;
    void drawText(double x, double y, std::string_view s) override;
    void drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) override;

private:
    void ensureStarted();
    void notify() const;
    // Hands the curves in retraced_ of the page just closed to the reducer, which leaves out
    // their pieces that add no ink (DropHiddenPieces) on threads of its own; takes back what
    // it has done of pages closed before.
    void startReducing();
    // Waits for the reducer and takes back all it did.
    void finishReducing();

    // A curve that may go over its own ink: polyline number `polyline` of its page, drawn with
    // a pen `penWidth` twips wide.
    struct RetracedCurve {
        std::size_t polyline;
        double penWidth;
    };
    class CurveReducer;

    std::deque<PreviewPage> pages_;     // the last one is being composed
    std::vector<RetracedCurve> retraced_;  // curves of the page being composed
    std::unique_ptr<CurveReducer> reducer_;  // after pages_: it reads closed pages till it is done
    PaperSetup pending_;             // paper in force for the next page
    bool building_ = false;
    int shown_ = 1;
};

}  // namespace morv::platform
