// preview_document.cpp - pages of recorded figures; preview images, printing, PDF export.
#include "platform/preview_document.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/draw_fonts.h"

namespace morv::platform {

namespace {

const FontTextMetrics kFontMetrics;

}  // namespace

PreviewDocument::PreviewDocument(const TextMetrics* metrics)
    : RecordingSurface(1.0, metrics ? metrics : &kFontMetrics) {}

PreviewDocument::~PreviewDocument() = default;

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
    reducer_.reset();  // what it was still looking at goes with the old pages
    retraced_.clear();
    pages_.clear();
    pages_.push_back({pending_, {}});
    recordInto(&pages_.back().ops);
    building_ = true;
    shown_ = 1;
    notify();
}

void PreviewDocument::newPage() {
    ensureStarted();
    startReducing();
    pages_.push_back({pending_, {}});  // a deque keeps the earlier pages in place
    recordInto(&pages_.back().ops);
    notify();
}

void PreviewDocument::endDoc() {
    ensureStarted();
    startReducing();
    finishReducing();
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

void PreviewDocument::drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    ensureStarted();
    if (!lifts.empty()) {  // already drawn in runs: kept as it is
        RecordingSurface::drawPolyline(points, lifts);
        return;
    }
    // A time history holds many stored steps per printer dot: what a dot's column shows of
    // them is its first, lowest, highest and last point.
    std::vector<FigurePoint> columns;
    if (ReducePerColumn(points, kPrinterDotTwips, columns)) {
        // Each piece of such a curve reaches farther right than the ink before it.
        RecordingSurface::drawPolyline(ThinPolyline(columns, kPageDetailTwips), {});
        return;
    }
    RecordingSurface::drawPolyline(ThinPolyline(points, kPageDetailTwips), {});
    // A curve that turns back (a stress-strain loop) goes over its own ink again and again:
    // the pieces that add no ink go when the document is closed.
    if (state_.penUnit == WidthUnit::Figure && state_.penWidth > 0) {
        const DrawList& list = pages_.back().ops;
        if (list.polylineCount() > 0) retraced_.push_back({list.polylineCount() - 1, state_.penWidth});
    }
}

// Looks at the curves of closed pages that may go over their own ink, on threads of its own
// (as many as the machine has processors), while the document goes on; a page takes its curves
// back once all of them are done, and its list stays unchanged till then.
class PreviewDocument::CurveReducer {
public:
    ~CurveReducer() {
        std::lock_guard lock(m_);
        queue_.clear();  // the threads stop after the curve each is on
    }

    // The curves of page `page`, read from `list`.
    void add(std::size_t page, const DrawList& list, const std::vector<RetracedCurve>& curves) {
        std::unique_lock lock(m_);
        Page& p = pages_.emplace_back();
        p.page = page;
        p.left = curves.size();
        for (const RetracedCurve& c : curves) p.curves.push_back({&list, c.polyline, c.penWidth, {}});
        for (Curve& c : p.curves) queue_.push_back({&p, &c});
        const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
        try {
            while (workers_.size() < threads && workers_.size() < queue_.size())
                workers_.emplace_back([this](std::stop_token stop) { work(stop); });
        } catch (const std::system_error&) {
        }
        if (workers_.empty()) {  // no thread to be had: this one does the work
            lock.unlock();
            work({});
            return;
        }
        ready_.notify_all();
    }

    // Writes to their pages the curves of the pages whose curves are all done, in the order the
    // pages were closed; with `wait`, of every page, waiting for the rest.
    void takeBack(std::deque<PreviewPage>& pages, bool wait) {
        for (;;) {
            Page p;
            {
                std::unique_lock lock(m_);
                if (pages_.empty()) return;
                if (wait) done_.wait(lock, [&] { return pages_.front().left == 0; });
                if (pages_.front().left > 0) return;
                p = std::move(pages_.front());
                pages_.pop_front();
            }
            if (p.page >= pages.size()) continue;
            for (const Curve& c : p.curves)
                if (c.kept.points.size() >= 2) pages[p.page].ops.replacePolyline(c.polyline, c.kept);
        }
    }

private:
    struct Curve {
        const DrawList* list;
        std::size_t polyline;
        double penWidth;
        PolylineRuns kept;  // none: the curve stays as it is
    };
    struct Page {
        std::size_t page = 0;
        std::deque<Curve> curves;
        std::size_t left = 0;  // curves not done yet
    };

    // Takes curves from the queue and looks at them till the queue is empty and, with a stop
    // token that can stop, till a stop is asked for.
    void work(std::stop_token stop) {
        std::unique_lock lock(m_);
        for (;;) {
            if (stop.stop_possible()) ready_.wait(lock, stop, [&] { return !queue_.empty(); });
            if (queue_.empty()) return;
            const auto [page, curve] = queue_.front();
            queue_.pop_front();
            lock.unlock();
            try {
                curve->kept = DropHiddenPieces(curve->list->polyline(curve->polyline).points, curve->penWidth);
            } catch (const std::exception&) {
                curve->kept = {};  // no memory for the grid: the curve stays whole
            }
            lock.lock();
            if (--page->left == 0) done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable_any ready_;  // a curve is queued
    std::condition_variable done_;       // a page's curves are all done
    std::deque<Page> pages_;             // in the order closed; a deque keeps them in place
    std::deque<std::pair<Page*, Curve*>> queue_;
    std::vector<std::jthread> workers_;  // last: they are stopped and joined first
};

void PreviewDocument::startReducing() {
    if (retraced_.empty()) return;
    if (!reducer_) reducer_ = std::make_unique<CurveReducer>();
    reducer_->add(pages_.size() - 1, pages_.back().ops, retraced_);
    retraced_.clear();
    reducer_->takeBack(pages_, false);
}

void PreviewDocument::finishReducing() {
    if (!reducer_) return;
    reducer_->takeBack(pages_, true);
    reducer_.reset();  // its threads end
}

QImage PreviewDocument::renderPage(int n, double dpi, double pixelRatio) const {
    const PreviewPage& p = page(n);
    double w = 0, h = 0;
    PaperSizeTwips(p.paper, w, h);
    const int wPx = static_cast<int>(std::lround(w * dpi / 1440.0));
    const int hPx = static_cast<int>(std::lround(h * dpi / 1440.0));
    ImageSurface surface(wPx, hPx, FigureUnits::twips(), MakeRgb(255, 255, 255), dpi, pixelRatio);
    p.ops.replay(surface);
    return surface.image();
}

bool PreviewDocument::printTo(QPagedPaintDevice& device, std::string* error) const {
    const std::vector<int> pages = PagesToPrint(device, pageCount());
    if (pages.empty()) {
        if (error) *error = "印刷するページがありません。";
        return false;
    }
    PaperSurface paper(device, FigureUnits::twips());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PreviewPage& p = page(pages[k]);
        const bool opened = k == 0 ? paper.begin(p.paper) : paper.newPage(p.paper);
        if (!opened) {  // the document is left unfinished: a printer's PDF file is not written
            if (error) *error = paper.error();
            return false;
        }
        p.ops.replay(paper);
    }
    if (!paper.end()) {
        if (error) *error = paper.error();
        return false;
    }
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
