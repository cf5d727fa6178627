// draw_surface.cpp - the shared parts of every drawing surface.
#include "platform/draw_surface.h"

#include <algorithm>
#include <cmath>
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
    drawText(x, y, s);
    if (newLine)
        moveTo(lineStart, y + textHeight(s));
    else
        moveTo(x + textWidth(s), y);
}

void DrawSurface::drawRect(double x1, double y1, double x2, double y2) {
    drawLine(x1, y1, x2, y1);
    drawLine(x2, y1, x2, y2);
    drawLine(x2, y2, x1, y2);
    drawLine(x1, y2, x1, y1);
}

void DrawSurface::drawPolyline(std::span<const FigurePoint> points) {
    for (std::size_t i = 1; i < points.size(); ++i) drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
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

double FixedTextMetrics::widthTwips(std::string_view s, const std::string&, double points) const {
    return text::ansiLen(s) * points * 10.0;
}

double FixedTextMetrics::heightTwips(std::string_view, const std::string&, double points) const {
    return points * 20.0;
}

}  // namespace morv::platform
