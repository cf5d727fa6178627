// draw_surface.cpp - the shared parts of every drawing surface.
#include "platform/draw_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "text/cp932.h"

namespace morv::platform {

Rgb StandardColor(int n) {
    static constexpr Rgb kColors[16] = {
        MakeRgb(0, 0, 0),       MakeRgb(0, 0, 128),     MakeRgb(0, 128, 0),   MakeRgb(0, 128, 128),
        MakeRgb(128, 0, 0),     MakeRgb(128, 0, 128),   MakeRgb(128, 128, 0), MakeRgb(192, 192, 192),
        MakeRgb(128, 128, 128), MakeRgb(0, 0, 255),     MakeRgb(0, 255, 0),   MakeRgb(0, 255, 255),
        MakeRgb(255, 0, 0),     MakeRgb(255, 0, 255),   MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
    };
    return kColors[((n % 16) + 16) % 16];
}

void DrawSurface::print(std::string_view s, bool newLine, double lineStart) {
    const double x = curX_, y = curY_;
    if (Drawable(x, y)) drawText(x, y, s);
    if (newLine)
        moveTo(lineStart, y + textHeight(s));
    else
        moveTo(x + textWidth(s), y);
}

void DrawSurface::polyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    if (points.size() >= 2) drawDrawable(points, lifts);
    if (!points.empty()) moveTo(points.back().x, points.back().y);
}

void DrawSurface::drawDrawable(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    const bool whole =
        std::all_of(points.begin(), points.end(), [](const FigurePoint& p) { return Drawable(p.x, p.y); });
    if (whole) {
        drawPolyline(points, lifts);
        return;
    }
    // The runs between the points that cannot be drawn, each of two points or more, as one
    // figure with the pen lifted between them.
    std::vector<FigurePoint> kept;
    std::vector<std::uint32_t> keptLifts;
    kept.reserve(points.size());
    std::size_t runStart = 0;  // the first point of the run being gathered, in `kept`
    auto endRun = [&] {
        if (kept.size() - runStart < 2) {
            kept.resize(runStart);  // a lone point draws nothing
            return;
        }
        if (runStart > 0) keptLifts.push_back(static_cast<std::uint32_t>(runStart));
        runStart = kept.size();
    };
    std::size_t lift = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (lift < lifts.size() && lifts[lift] == i) {
            ++lift;
            endRun();
        }
        if (Drawable(points[i].x, points[i].y)) kept.push_back(points[i]);
        else endRun();
    }
    endRun();
    if (kept.size() >= 2) drawPolyline(kept, keptLifts);
}

void DrawSurface::drawRect(double x1, double y1, double x2, double y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

void DrawSurface::drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    std::size_t lift = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (lift < lifts.size() && lifts[lift] == i) {
            ++lift;
            continue;
        }
        drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

namespace {

// Marks in keep[] the points of first..last that the pieces between kept points need
// (Douglas-Peucker: the farthest point from the piece first-last is kept if it lies beyond the
// tolerance, and both halves are examined again).
void MarkNeeded(std::span<const FigurePoint> pts, std::size_t first, std::size_t last, double tolerance,
                std::vector<char>& keep, std::vector<std::pair<std::size_t, std::size_t>>& stack) {
    const double tol2 = tolerance * tolerance;
    stack.clear();
    stack.emplace_back(first, last);
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        const FigurePoint A = pts[a];
        const double dx = pts[b].x - A.x, dy = pts[b].y - A.y;
        const double len2 = dx * dx + dy * dy;
        // Squared distances scaled by len2, so that no point needs a division: beside the
        // piece the squared cross product, beyond its ends the squared distance to the end.
        const double scale = len2 > 0 ? len2 : 1.0;
        double worst = -1;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double px = pts[i].x - A.x, py = pts[i].y - A.y;
            const double along = px * dx + py * dy;
            double d;
            if (along <= 0 || len2 == 0) {
                d = (px * px + py * py) * scale;
            } else if (along >= len2) {
                const double qx = px - dx, qy = py - dy;
                d = (qx * qx + qy * qy) * scale;
            } else {
                const double cross = px * dy - py * dx;
                d = cross * cross;
            }
            if (d > worst) worst = d, at = i;
        }
        if (worst > tol2 * scale) {
            keep[at] = 1;
            stack.emplace_back(a, at);
            stack.emplace_back(at, b);
        }
    }
}

}  // namespace

std::vector<FigurePoint> ThinPolyline(std::span<const FigurePoint> points, double tolerance) {
    // Repeated points first: they carry nothing.
    std::vector<FigurePoint> distinct;
    distinct.reserve(points.size());
    for (const FigurePoint& p : points)
        if (distinct.empty() || !(distinct.back() == p)) distinct.push_back(p);
    if (distinct.size() <= 2 || !(tolerance > 0)) return distinct;
    // Runs of a bounded length, their ends always kept, so the work stays near linear in the
    // number of points whatever the curve's shape.
    constexpr std::size_t kRun = 256;
    std::vector<char> keep(distinct.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    const std::size_t last = distinct.size() - 1;
    for (std::size_t a = 0; a < last; a += kRun) {
        const std::size_t b = std::min(a + kRun, last);
        keep[a] = keep[b] = 1;
        MarkNeeded(distinct, a, b, tolerance, keep, stack);
    }
    std::vector<FigurePoint> out;
    for (std::size_t i = 0; i <= last; ++i)
        if (keep[i]) out.push_back(distinct[i]);
    return out;
}

bool ReducePerColumn(std::span<const FigurePoint> points, double columnWidth, std::vector<FigurePoint>& out) {
    if (!(columnWidth > 0) || !std::isfinite(columnWidth)) return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
        if (i > 0 && points[i].x < points[i - 1].x) return false;
    }
    out.clear();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n;) {
        const double column = std::floor(points[i].x / columnWidth);
        std::size_t low = i, high = i, j = i + 1;
        for (; j < n && std::floor(points[j].x / columnWidth) == column; ++j) {
            if (points[j].y < points[low].y) low = j;
            if (points[j].y > points[high].y) high = j;
        }
        // first, the extremes in the order the curve reaches them, last; each point once
        const std::size_t kept[4] = {i, std::min(low, high), std::max(low, high), j - 1};
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1]) out.push_back(points[kept[k]]);
        i = j;
    }
    return true;
}

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A span of x on a horizontal line; empty when lo > hi.
struct Span {
    double lo = kInf, hi = -kInf;
    bool empty() const { return !(lo <= hi); }
    void join(const Span& s) {
        lo = std::min(lo, s.lo);
        hi = std::max(hi, s.hi);
    }
};

// The ink of a round pen of radius r along the piece a-b: every point within r of the piece.
class PenStroke {
public:
    PenStroke(FigurePoint a, FigurePoint b, double r)
        : a_(a), b_(b), r_(r), r2_(r * r), straightFrom_(std::min(a.y, b.y) + r), straightTo_(std::max(a.y, b.y) - r) {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        if (len2 == 0) return;  // the pen's disc alone
        // On the line at y (ey = y - a.y) the band between the ends is the x within two pairs
        // of bounds, each moving linearly with ey:
        //  - between the perpendiculars at a and b, 0 <= (p - a).d <= |d|^2: x from
        //    a.x - ey dy/dx to a.x + (|d|^2 - ey dy)/dx, or, with dx = 0, any x while
        //    0 <= ey dy <= |d|^2;
        //  - within r of the line through a and b, |(p - a) x d| <= r |d|: x within
        //    r |d| / |dy| of a.x + ey dx/dy, or, with dy = 0, any x while |ey| <= r.
        eyLo_ = -kInf, eyHi_ = kInf;
        const double far = len2 / dx, across = -dy / dx;
        if (dx != 0 && std::isfinite(far) && std::isfinite(across)) {  // (likewise a dx too small)
            lo1_ = a.x + std::min(0.0, far), hi1_ = a.x + std::max(0.0, far), slope1_ = across;
        } else {
            eyLo_ = std::min(0.0, len2 / dy), eyHi_ = std::max(0.0, len2 / dy);
        }
        const double half = r * std::sqrt(len2) / std::abs(dy);
        if (dy != 0 && std::isfinite(half)) {  // (a dy too small for the quotient is no dy)
            halfWidth_ = half, alongSlope_ = dx / dy;
            lo2_ = a.x - halfWidth_, hi2_ = a.x + halfWidth_, slope2_ = alongSlope_;
        } else {
            eyLo_ = std::max(eyLo_, -r), eyHi_ = std::min(eyHi_, r);
        }
    }

    double top() const { return std::min(a_.y, b_.y) - r_; }
    double bottom() const { return std::max(a_.y, b_.y) + r_; }
    FigurePoint endA() const { return a_; }
    FigurePoint endB() const { return b_; }

    // The x the ink covers on the horizontal line at y: the band between the ends and the pen's
    // discs at both ends. The ink is convex, so they meet in one span.
    Span chord(double y) const {
        Span s;
        const double ey = y - a_.y;
        if (ey >= eyLo_ && ey <= eyHi_) {
            s.lo = std::max(lo1_ + ey * slope1_, lo2_ + ey * slope2_);
            s.hi = std::min(hi1_ + ey * slope1_, hi2_ + ey * slope2_);
            if (!(s.lo <= s.hi)) s = {};
        }
        disc(a_, ey, s);
        disc(b_, y - b_.y, s);
        return s;
    }

    // The chords on n lines `step` apart from y0 on, into lo[] and hi[] (lo > hi: none). Where
    // every line lies more than r inside the piece's ends (in y), the ink there is the band
    // along the piece, whose edges are straight: its chords follow them without square roots.
    void chords(double y0, double step, long n, double* lo, double* hi) const {
        if (straight(y0, y0 + static_cast<double>(n - 1) * step)) {
            const double x0 = a_.x + (y0 - a_.y) * alongSlope_, dx = step * alongSlope_;
            for (long k = 0; k < n; ++k) {
                const double x = x0 + static_cast<double>(k) * dx;
                lo[k] = x - halfWidth_, hi[k] = x + halfWidth_;
            }
            return;
        }
        for (long k = 0; k < n; ++k) {
            const Span c = chord(y0 + static_cast<double>(k) * step);
            lo[k] = c.lo, hi[k] = c.hi;
        }
    }

    // A span holding every x the ink covers between the lines y0 < y1, found without square
    // roots: the chords on the two lines where the ink is the straight band between them,
    // otherwise the x of the piece between y0 - r and y1 + r, widened by r.
    Span around(double y0, double y1) const {
        if (straight(y0, y1)) {
            const double x0 = a_.x + (y0 - a_.y) * alongSlope_, x1 = a_.x + (y1 - a_.y) * alongSlope_;
            return {std::min(x0, x1) - halfWidth_, std::max(x0, x1) + halfWidth_};
        }
        const double lo = y0 - r_, hi = y1 + r_;
        const double dy = b_.y - a_.y;
        double t0 = 0, t1 = 1;
        if (dy != 0) {
            const double ta = (lo - a_.y) / dy, tb = (hi - a_.y) / dy;
            t0 = std::max(0.0, std::min(ta, tb)), t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1) return {};
        } else if (a_.y < lo || a_.y > hi) {
            return {};
        }
        const double x0 = a_.x + t0 * (b_.x - a_.x), x1 = a_.x + t1 * (b_.x - a_.x);
        return {std::min(x0, x1) - r_, std::max(x0, x1) + r_};
    }

private:
    // Whether the ink between the lines y0 <= y1 is the band along the piece alone: every line
    // more than r inside the piece's ends (in y), where neither the pen's discs at the ends nor
    // the perpendiculars there reach.
    bool straight(double y0, double y1) const {
        return y0 > straightFrom_ && y1 < straightTo_ && halfWidth_ > 0;
    }

    // Joins the chord of the pen's disc about c, ey above or below its centre.
    void disc(FigurePoint c, double ey, Span& s) const {
        const double h2 = r2_ - ey * ey;
        if (h2 < 0) return;
        const double h = std::sqrt(h2);
        s.join({c.x - h, c.x + h});
    }

    FigurePoint a_, b_;
    double r_, r2_;
    double straightFrom_, straightTo_;  // the lines in y between which straight() may hold
    // the band between the ends: empty unless eyLo_ <= ey <= eyHi_; infinite bounds where a
    // pair does not bound x (a piece of no length has no band)
    double eyLo_ = kInf, eyHi_ = -kInf;
    double lo1_ = -kInf, hi1_ = kInf, slope1_ = 0;
    double lo2_ = -kInf, hi2_ = kInf, slope2_ = 0;
    double halfWidth_ = 0, alongSlope_ = 0;  // of the band, where dy != 0
};

// A grid of square cells over the figure, each marked once it lies wholly inside the ink drawn
// so far; and over it blocks of 4 x 4 cells, marked once all their cells are, so that a piece
// crossing ink laid long before is checked a block at a time.
class InkCells {
public:
    // Cells `cell` wide from (left, top), enough of them for every stroke within the box
    // right x bottom (with a margin of two cells all round).
    InkCells(double left, double top, double right, double bottom, double cell)
        : left_(left - 2 * cell), top_(top - 2 * cell), cell_(cell), perCell_(1 / cell),
          cols_(static_cast<std::size_t>((right - left) / cell) + 5),
          rows_(static_cast<std::size_t>((bottom - top) / cell) + 5),
          stride_((cols_ + 63) / 64), cells_(stride_ * RoundUp(rows_), 0),
          blockStride_((cols_ / kBlock + 64) / 64), blocks_(blockStride_ * (rows_ / kBlock + 1), 0) {}

    // Whether every cell the stroke's ink touches was marked already; if not, marks the cells
    // that lie wholly inside its ink. A row of cells that the ink touches only where they are
    // marked needs no marks: the cells inside the ink are among those it touches.
    bool coverOrMark(const PenStroke& s) {
        const long r0 = rowAt(s.top()), r1 = rowAt(s.bottom());
        if (r0 < 0 || r1 >= static_cast<long>(rows_)) return false;  // off the grid: never marked
        const long rowA = rowAt(s.endA().y), rowB = rowAt(s.endB().y);
        bool covered = true;
        double lo[kBlock + 1], hi[kBlock + 1];  // the chords on the lines of one block row (empty: lo > hi)
        for (long b = r0 / kBlock; b <= r1 / kBlock; ++b) {
            // the rows of this block row that the stroke reaches, checked by whole blocks first
            const long first = std::max(r0, kBlock * b), last = std::min(r1, kBlock * b + kBlock - 1);
            const Span around = s.around(lineY(first), lineY(last + 1));
            if (around.empty()) continue;
            const long c0 = colTouchedFrom(around.lo), c1 = colTouchedTo(around.hi);
            if (c0 < 0 || c1 >= static_cast<long>(cols_)) return false;
            if (AllSet(blocks_.data() + static_cast<std::size_t>(b) * blockStride_, c0 / kBlock, c1 / kBlock)) continue;
            const long n = last - first + 1;
            s.chords(lineY(first), cell_, n + 1, lo, hi);
            long markedLo = static_cast<long>(cols_), markedHi = -1;
            for (long k = 0; k < n; ++k) {
                const long row = first + k;
                // the ink within the row: out to the farther of the chords on its lines, and
                // to the widest chord of a pen's disc whose centre lies inside the row
                Span touched{std::min(lo[k], lo[k + 1]), std::max(hi[k], hi[k + 1])};
                if (row == rowA) touched.join(s.chord(s.endA().y));
                if (row == rowB) touched.join(s.chord(s.endB().y));
                if (touched.empty() || AllSet(cellRow(row), colTouchedFrom(touched.lo), colTouchedTo(touched.hi)))
                    continue;
                covered = false;
                // the cells inside: both their edges within the chords on their top and bottom
                // lines, so that their four corners are inside (the ink is convex)
                const double inLo = std::max(lo[k], lo[k + 1]), inHi = std::min(hi[k], hi[k + 1]);
                if (!(inLo <= inHi)) continue;
                const long m0 = std::max(0L, colInsideFrom(inLo));
                const long m1 = std::min(static_cast<long>(cols_) - 1, colInsideTo(inHi));
                if (m0 > m1) continue;
                SetAll(cellRow(row), m0, m1);
                markedLo = std::min(markedLo, m0), markedHi = std::max(markedHi, m1);
            }
            if (markedHi >= 0)
                for (long k = markedLo / kBlock; k <= markedHi / kBlock; ++k) markBlockIfFull(b, k);
        }
        return covered;
    }

private:
    static constexpr long kBlock = 4;  // cells a block is wide and high
    static std::size_t RoundUp(std::size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

    long rowAt(double y) const { return FloorOf((y - top_) * perCell_); }
    double lineY(long row) const { return top_ + static_cast<double>(row) * cell_; }
    // The first and the last cell that ink from lo to hi touches (within a hair, so that ink on
    // the edge between two cells counts as touching both).
    long colTouchedFrom(double lo) const { return FloorOf((lo - left_) * perCell_ - 1e-6); }
    long colTouchedTo(double hi) const { return FloorOf((hi - left_) * perCell_ + 1e-6); }
    // The first and the last cell wholly between lo and hi (a hair inside, so that a cell on
    // the edge of the ink is not taken for inside).
    long colInsideFrom(double lo) const { return -FloorOf(-((lo - left_) * perCell_ + 1e-6)); }
    long colInsideTo(double hi) const { return FloorOf((hi - left_) * perCell_ - 1e-6) - 1; }
    // floor(v) of a v well inside the range of long (every cell index of the grid and beyond)
    static long FloorOf(double v) {
        const auto i = static_cast<long>(v);
        return i - (v < static_cast<double>(i) ? 1 : 0);
    }
    std::uint64_t* cellRow(long row) { return cells_.data() + static_cast<std::size_t>(row) * stride_; }
    const std::uint64_t* cellRow(long row) const { return cells_.data() + static_cast<std::size_t>(row) * stride_; }

    // Marks block k of block row b once its cells (kBlock bits of each of its rows) all are.
    void markBlockIfFull(long b, long k) {
        std::uint64_t* blockRow = blocks_.data() + static_cast<std::size_t>(b) * blockStride_;
        const auto kk = static_cast<std::size_t>(k);
        if (blockRow[kk / 64] >> (kk % 64) & 1) return;
        const std::size_t word = kk * kBlock / 64, shift = kk * kBlock % 64;
        constexpr std::uint64_t kBits = (std::uint64_t{1} << kBlock) - 1;
        for (long row = kBlock * b; row < kBlock * b + kBlock; ++row)
            if ((cellRow(row)[word] >> shift & kBits) != kBits) return;
        blockRow[kk / 64] |= std::uint64_t{1} << (kk % 64);
    }

    // Whether bits c0..c1 of the row are all set (true when c0 > c1; false when off the row).
    static bool AllSet(const std::uint64_t* w, long c0, long c1) {
        if (c0 > c1) return true;
        if (c0 < 0) return false;
        const auto first = static_cast<std::size_t>(c0), last = static_cast<std::size_t>(c1);
        const std::size_t fw = first / 64, lw = last / 64;
        const std::uint64_t fm = ~std::uint64_t{0} << (first % 64), lm = ~std::uint64_t{0} >> (63 - last % 64);
        if (fw == lw) return (w[fw] & fm & lm) == (fm & lm);
        if ((w[fw] & fm) != fm || (w[lw] & lm) != lm) return false;
        for (std::size_t k = fw + 1; k < lw; ++k)
            if (w[k] != ~std::uint64_t{0}) return false;
        return true;
    }

    static void SetAll(std::uint64_t* w, long c0, long c1) {
        const auto first = static_cast<std::size_t>(c0), last = static_cast<std::size_t>(c1);
        const std::size_t fw = first / 64, lw = last / 64;
        const std::uint64_t fm = ~std::uint64_t{0} << (first % 64), lm = ~std::uint64_t{0} >> (63 - last % 64);
        if (fw == lw) {
            w[fw] |= fm & lm;
            return;
        }
        w[fw] |= fm;
        w[lw] |= lm;
        for (std::size_t k = fw + 1; k < lw; ++k) w[k] = ~std::uint64_t{0};
    }

    double left_, top_, cell_, perCell_;
    std::size_t cols_, rows_, stride_;
    std::vector<std::uint64_t> cells_;
    std::size_t blockStride_;
    std::vector<std::uint64_t> blocks_;
};

}  // namespace

PolylineRuns DropHiddenPieces(std::span<const FigurePoint> points, double penWidth) {
    PolylineRuns out;
    std::vector<FigurePoint> pts;
    pts.reserve(points.size());
    for (const FigurePoint& p : points)
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    double left = 0, top = 0, right = 0, bottom = 0;
    bool finite = std::isfinite(penWidth);
    for (std::size_t i = 0; i < pts.size() && finite; ++i) {
        const FigurePoint& p = pts[i];
        finite = std::isfinite(p.x) && std::isfinite(p.y);
        if (i == 0) left = right = p.x, top = bottom = p.y;
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    const double r = penWidth / 2;
    const double w = right - left + 2 * r, h = bottom - top + 2 * r;
    if (pts.size() < 3 || !finite || !(penWidth > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        out.points = std::move(pts);
        return out;
    }
    // An eighth of the pen a cell, coarser where that would take more than 2^26 cells (8 MB):
    // a coarser grid leaves out fewer pieces, never one that shows.
    constexpr double kMaxCells = double(1 << 26);
    double cell = r / 4;
    while ((w / cell + 16) * (h / cell + 16) > kMaxCells) cell *= 2;
    // The grid is read row by row, so a curve that runs mostly up and down (a stress path) is
    // checked with x and y swapped: the pen's disc is round either way.
    double runX = 0, runY = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        runX += std::abs(pts[i].x - pts[i - 1].x), runY += std::abs(pts[i].y - pts[i - 1].y);
    const bool swapped = runY > runX;
    auto onGrid = [swapped](FigurePoint p) { return swapped ? FigurePoint{p.y, p.x} : p; };
    InkCells ink = swapped ? InkCells(top - r, left - r, bottom + r, right + r, cell)
                           : InkCells(left - r, top - r, right + r, bottom + r, cell);
    out.points.reserve(pts.size());
    bool drawing = false;  // whether the last piece was kept
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (ink.coverOrMark(PenStroke(onGrid(pts[i]), onGrid(pts[i + 1]), r))) {
            drawing = false;
            continue;
        }
        if (!drawing) {
            if (!out.points.empty()) out.lifts.push_back(static_cast<std::uint32_t>(out.points.size()));
            out.points.push_back(pts[i]);
        }
        out.points.push_back(pts[i + 1]);
        drawing = true;
    }
    return out;
}

double FixedTextMetrics::widthTwips(std::string_view s, const std::string&, double points) const {
    return text::ansiLen(s) * points * 10.0;
}

double FixedTextMetrics::heightTwips(std::string_view, const std::string&, double points) const {
    return points * 20.0;
}

}  // namespace morv::platform
