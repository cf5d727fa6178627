// preview_document.cpp - pages of recorded figures; preview images, printing, PDF export.
#include "platform/preview_document.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

#include "platform/draw_fonts.h"

namespace morv::platform {

namespace {
const FontTextMetrics kFontMetrics;
}

PreviewDocument::PreviewDocument(const TextMetrics* metrics)
    : RecordingSurface(1.0, metrics ? metrics : &kFontMetrics) {}

void PreviewDocument::setPaperSize(int windowsPaperCode) {
    pending_.paperCode = windowsPaperCode;
    if (!pages_.empty() && pages_.back().ops.empty()) pages_.back().paper = pending_;
}

void PreviewDocument::setOrientation(int orientation) {
    pending_.landscape = orientation == 1;
    if (!pages_.empty() && pages_.back().ops.empty()) pages_.back().paper = pending_;
}

void PreviewDocument::startDoc() {
    recordInto(nullptr);
    pages_.clear();
    pages_.push_back({pending_, {}});
    recordInto(&pages_.back().ops);
    building_ = true;
    shown_ = 1;
    notify();
}

void PreviewDocument::newPage() {
    ensureStarted();
    pages_.push_back({pending_, {}});  // a deque keeps the earlier pages in place
    recordInto(&pages_.back().ops);
    notify();
}

void PreviewDocument::endDoc() {
    ensureStarted();
    building_ = false;
    shown_ = std::clamp(shown_, 1, std::max(pageCount(), 1));
    notify();
}

void PreviewDocument::ensureStarted() {
    if (pages_.empty()) startDoc();
}

void PreviewDocument::notify() const {
    if (changed) changed();
}

double PreviewDocument::pageWidth() const {
    double w = 0, h = 0;
    PaperSizeTwips(pages_.empty() ? pending_ : pages_.back().paper, w, h);
    return w;
}

double PreviewDocument::pageHeight() const {
    double w = 0, h = 0;
    PaperSizeTwips(pages_.empty() ? pending_ : pages_.back().paper, w, h);
    return h;
}

const PreviewPage& PreviewDocument::page(int n) const {
    static const PreviewPage kNone{};
    if (n < 1 || n > pageCount()) return kNone;
    return pages_[static_cast<std::size_t>(n - 1)];
}

void PreviewDocument::setPreviewPage(int n) {
    const int page = std::clamp(n, 1, std::max(pageCount(), 1));
    if (page == shown_) return;
    shown_ = page;
    notify();
}

void PreviewDocument::drawLine(double x1, double y1, double x2, double y2) {
    ensureStarted();
    RecordingSurface::drawLine(x1, y1, x2, y2);
}

void PreviewDocument::drawRect(double x1, double y1, double x2, double y2) {
    ensureStarted();
    RecordingSurface::drawRect(x1, y1, x2, y2);
}

void PreviewDocument::drawFill(double x1, double y1, double x2, double y2) {
    ensureStarted();
    RecordingSurface::drawFill(x1, y1, x2, y2);
}

void PreviewDocument::drawText(double x, double y, std::string_view s) {
    ensureStarted();
    RecordingSurface::drawText(x, y, s);
}

void PreviewDocument::drawPolyline(std::span<const FigurePoint> points) {
    ensureStarted();
    // A time history holds many stored steps per printer dot: what a dot's column shows of
    // them is its first, lowest, highest and last point.
    std::vector<FigurePoint> columns;
    if (ReducePerColumn(points, kPrinterDotTwips, columns)) points = columns;
    RecordingSurface::drawPolyline(ThinPolyline(points, kPageDetailTwips));
}

QImage PreviewDocument::renderPage(int n, double dpi) const {
    const PreviewPage& p = page(n);
    double w = 0, h = 0;
    PaperSizeTwips(p.paper, w, h);
    const int wPx = static_cast<int>(std::lround(w * dpi / 1440.0));
    const int hPx = static_cast<int>(std::lround(h * dpi / 1440.0));
    ImageSurface surface(wPx, hPx, FigureUnits::twips(), MakeRgb(255, 255, 255), dpi);
    p.ops.replay(surface);
    return surface.image();
}

bool PreviewDocument::printTo(QPagedPaintDevice& device, std::string* error) const {
    const int n = pageCount();
    if (n == 0) {
        if (error) *error = "印刷するページがありません。";
        return false;
    }
    PaperSurface paper(device, FigureUnits::twips());
    auto fail = [&](const char* why) {
        if (error) *error = paper.error().empty() ? why : paper.error();
        return false;
    };
    for (int i = 1; i <= n; ++i) {
        const PreviewPage& p = page(i);
        const bool opened = i == 1 ? paper.begin(p.paper) : paper.newPage(p.paper);
        // the document is left unfinished: a printer's PDF file is not written
        if (!opened) return fail("印刷を開始できません。");
        p.ops.replay(paper);
    }
    if (!paper.end()) return fail("印刷を完了できません。");
    return true;
}

bool PreviewDocument::exportPdf(const std::filesystem::path& file, std::string* error) const {
    PdfFile pdf(file);
    if (!pdf.open(error)) return false;
    pdf.writer().setResolution(1200);
    pdf.writer().setCreator(QStringLiteral("IO_Morventa"));
    if (!printTo(pdf.writer(), error)) return false;
    return pdf.commit(error);
}

}  // namespace morv::platform
