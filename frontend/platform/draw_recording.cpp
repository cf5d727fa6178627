// draw_recording.cpp - the recording drawing surface, its compact list and the replay.
#include "platform/draw_recording.h"

namespace morv::platform {

namespace {
const FixedTextMetrics kFixedMetrics;
}

void DrawList::add(DrawOp::Kind kind, double x1, double y1, double x2, double y2, const DrawState& state,
                   std::string_view text) {
    if (states_.empty() || !(states_.back() == state)) states_.push_back(state);
    std::uint32_t textIndex = 0;
    if (kind == DrawOp::Kind::Text) {
        textIndex = static_cast<std::uint32_t>(texts_.size());
        texts_.emplace_back(text);
    }
    ops_.push_back({kind, static_cast<std::uint32_t>(states_.size() - 1), textIndex, static_cast<float>(x1),
                    static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2)});
}

void DrawList::addPolyline(std::span<const FigurePoint> points, const DrawState& state) {
    if (points.size() < 2) return;
    if (states_.empty() || !(states_.back() == state)) states_.push_back(state);
    const auto number = static_cast<std::uint32_t>(polylines_.size());
    polylines_.push_back({points_.size(), static_cast<std::uint32_t>(points.size())});
    points_.reserve(points_.size() + 2 * points.size());
    for (const FigurePoint& p : points) {
        points_.push_back(static_cast<float>(p.x));
        points_.push_back(static_cast<float>(p.y));
    }
    ops_.push_back({DrawOp::Kind::Polyline, static_cast<std::uint32_t>(states_.size() - 1), number,
                    static_cast<float>(points.front().x), static_cast<float>(points.front().y),
                    static_cast<float>(points.back().x), static_cast<float>(points.back().y)});
}

void DrawList::pointsOf(std::uint32_t polyline, std::vector<FigurePoint>& out) const {
    const PolylineSpan& span = polylines_[polyline];
    out.resize(span.count);
    for (std::uint32_t k = 0; k < span.count; ++k) out[k] = {points_[span.first + 2 * k], points_[span.first + 2 * k + 1]};
}

DrawOp DrawList::operator[](std::size_t i) const {
    const Packed& p = ops_.at(i);
    DrawOp op;
    op.kind = p.kind;
    op.x1 = p.x1, op.y1 = p.y1, op.x2 = p.x2, op.y2 = p.y2;
    if (p.kind == DrawOp::Kind::Text) op.text = texts_[p.text];
    if (p.kind == DrawOp::Kind::Polyline) pointsOf(p.text, op.points);
    op.state = states_[p.state];
    return op;
}

void DrawList::clear() {
    ops_.clear();
    states_.clear();
    texts_.clear();
    polylines_.clear();
    points_.clear();
}

void DrawList::replay(DrawSurface& target) const {
    std::uint32_t current = UINT32_MAX;
    std::vector<FigurePoint> pts;
    for (const Packed& p : ops_) {
        if (p.state != current) {
            target.setState(states_[p.state]);
            current = p.state;
        }
        switch (p.kind) {
            case DrawOp::Kind::Line: target.line(p.x1, p.y1, p.x2, p.y2); break;
            case DrawOp::Kind::Rect: target.rect(p.x1, p.y1, p.x2, p.y2); break;
            case DrawOp::Kind::Fill: target.fillRect(p.x1, p.y1, p.x2, p.y2); break;
            case DrawOp::Kind::Text: target.text(p.x1, p.y1, texts_[p.text]); break;
            case DrawOp::Kind::Polyline:
                pointsOf(p.text, pts);
                target.polyline(pts);
                break;
        }
    }
}

RecordingSurface::RecordingSurface(double twipsPerUnit, const TextMetrics* metrics)
    : twipsPerUnit_(twipsPerUnit > 0 ? twipsPerUnit : 1.0), metrics_(metrics ? metrics : &kFixedMetrics) {}

double RecordingSurface::textWidth(std::string_view s) const {
    return metrics_->widthTwips(s, state_.fontName, state_.fontSize) / twipsPerUnit_;
}

double RecordingSurface::textHeight(std::string_view s) const {
    return metrics_->heightTwips(s, state_.fontName, state_.fontSize) / twipsPerUnit_;
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2) {
    list_->add(DrawOp::Kind::Line, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawRect(double x1, double y1, double x2, double y2) {
    list_->add(DrawOp::Kind::Rect, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawFill(double x1, double y1, double x2, double y2) {
    list_->add(DrawOp::Kind::Fill, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawPolyline(std::span<const FigurePoint> points) { list_->addPolyline(points, state_); }

void RecordingSurface::drawText(double x, double y, std::string_view s) {
    list_->add(DrawOp::Kind::Text, x, y, x, y, state_, s);
}

}  // namespace morv::platform
