// draw_recording.cpp - the recording drawing surface, its compact list and the replay.
#include "platform/draw_recording.h"

namespace morv::platform {

namespace {
// The metrics a RecordingSurface falls back on when it is given none; being static, it outlives
// every surface that points at it.
const FixedTextMetrics kFixedMetrics;
}

// A state is stored only when it differs from the last one stored, so a run of operations in one
// state shares one entry; a state that comes back after another (A, B, A) is stored a second time,
// three entries in all.
void DrawList::add(DrawOp::Kind kind, double x1, double y1, double x2, double y2, const DrawState& state,
                   std::string_view text) {
    if (states_.empty() || !(states_.back() == state)) states_.push_back(state);
    std::uint32_t textIndex = 0;
    // Other kinds keep text index 0, which operator[] and replay read only for Text operations.
    if (kind == DrawOp::Kind::Text) {
        textIndex = static_cast<std::uint32_t>(texts_.size());
        texts_.emplace_back(text);
    }
    // The state index is always the last entry, the one just matched or just pushed; coordinates
    // are narrowed to float here.
    ops_.push_back({kind, static_cast<std::uint32_t>(states_.size() - 1), textIndex, static_cast<float>(x1),
                    static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2)});
}

void DrawList::addPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts,
                           const DrawState& state) {
    // Fewer than two points record nothing, not even a new state.
    if (points.size() < 2) return;
    if (states_.empty() || !(states_.back() == state)) states_.push_back(state);
    // The span is taken before anything is appended, so its offsets point at where this polyline's
    // data is about to start. `first` counts floats, two per point: after a 3-point polyline, the
    // next one starts at 6.
    const auto number = static_cast<std::uint32_t>(polylines_.size());
    polylines_.push_back({points_.size(), static_cast<std::uint32_t>(points.size()),
                          static_cast<std::uint32_t>(lifts.size()), lifts_.size(), ops_.size()});
    lifts_.insert(lifts_.end(), lifts.begin(), lifts.end());
    points_.reserve(points_.size() + 2 * points.size());
    for (const FigurePoint& p : points) {
        points_.push_back(static_cast<float>(p.x));
        points_.push_back(static_cast<float>(p.y));
    }
    // The polyline's number rides in the text field, and its corners are its first and last
    // points, so reading it back gives the ends without expanding the points.
    ops_.push_back({DrawOp::Kind::Polyline, static_cast<std::uint32_t>(states_.size() - 1), number,
                    static_cast<float>(points.front().x), static_cast<float>(points.front().y),
                    static_cast<float>(points.back().x), static_cast<float>(points.back().y)});
}

void DrawList::pointsOf(std::uint32_t polyline, std::vector<FigurePoint>& points,
                        std::vector<std::uint32_t>& lifts) const {
    // Point k sits at floats first + 2k (x) and first + 2k + 1 (y).
    const PolylineSpan& span = polylines_[polyline];
    points.resize(span.count);
    for (std::uint32_t k = 0; k < span.count; ++k)
        points[k] = {points_[span.first + 2 * k], points_[span.first + 2 * k + 1]};
    const auto first = lifts_.begin() + static_cast<std::ptrdiff_t>(span.firstLift);
    lifts.assign(first, first + span.liftCount);
}

PolylineRuns DrawList::polyline(std::size_t number) const {
    PolylineRuns runs;
    if (number < polylines_.size()) pointsOf(static_cast<std::uint32_t>(number), runs.points, runs.lifts);
    return runs;
}

// A bad number or fewer than two points leaves the list unchanged.
void DrawList::replacePolyline(std::size_t number, const PolylineRuns& runs) {
    if (number >= polylines_.size() || runs.points.size() < 2) return;
    PolylineSpan& span = polylines_[number];
    // The points take the place of the old ones, and the lists behind them move up or down.
    const auto oldFloats = static_cast<std::ptrdiff_t>(2 * span.count);
    const auto newFloats = static_cast<std::ptrdiff_t>(2 * runs.points.size());
    std::vector<float> xy;
    xy.reserve(static_cast<std::size_t>(newFloats));
    for (const FigurePoint& p : runs.points) xy.push_back(static_cast<float>(p.x)), xy.push_back(static_cast<float>(p.y));
    const auto at = points_.begin() + static_cast<std::ptrdiff_t>(span.first);
    points_.erase(at, at + oldFloats);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(span.first), xy.begin(), xy.end());
    const auto liftsAt = lifts_.begin() + static_cast<std::ptrdiff_t>(span.firstLift);
    lifts_.erase(liftsAt, liftsAt + span.liftCount);
    lifts_.insert(lifts_.begin() + static_cast<std::ptrdiff_t>(span.firstLift), runs.lifts.begin(), runs.lifts.end());
    // Capacity is handed back only when it is more than twice the size now in use.
    if (points_.capacity() > 2 * points_.size()) points_.shrink_to_fit();  // fewer points: give back the room
    const std::ptrdiff_t liftShift = static_cast<std::ptrdiff_t>(runs.lifts.size()) - span.liftCount;
    // Every later span moves by the change in size: replacing 3 points with 5 shifts each later
    // `first` by +4 floats.
    for (std::size_t k = number + 1; k < polylines_.size(); ++k) {
        polylines_[k].first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(polylines_[k].first) + newFloats - oldFloats);
        polylines_[k].firstLift = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(polylines_[k].firstLift) + liftShift);
    }
    span.count = static_cast<std::uint32_t>(runs.points.size());
    span.liftCount = static_cast<std::uint32_t>(runs.lifts.size());
    // The operation's corners follow the new first and last points, so read-back ends match the
    // replaced points.
    Packed& op = ops_[span.op];
    op.x1 = xy.front(), op.y1 = xy[1], op.x2 = xy[xy.size() - 2], op.y2 = xy.back();
}

DrawOp DrawList::operator[](std::size_t i) const {
    // at() throws std::out_of_range for an index past the end.
    const Packed& p = ops_.at(i);
    DrawOp op;
    op.kind = p.kind;
    op.x1 = p.x1, op.y1 = p.y1, op.x2 = p.x2, op.y2 = p.y2;
    if (p.kind == DrawOp::Kind::Text) op.text = texts_[p.text];
    if (p.kind == DrawOp::Kind::Polyline) pointsOf(p.text, op.points, op.lifts);
    op.state = states_[p.state];
    return op;
}

void DrawList::clear() {
    ops_.clear();
    states_.clear();
    texts_.clear();
    polylines_.clear();
    points_.clear();
    lifts_.clear();
}

void DrawList::replay(DrawSurface& target) const {
    // UINT32_MAX matches no state index, so the first operation always sets its state. After that,
    // setState is called only when the index changes, once per stored state change.
    std::uint32_t current = UINT32_MAX;
    // Reused for every polyline, so their storage is not reallocated for each one.
    std::vector<FigurePoint> pts;
    std::vector<std::uint32_t> lifts;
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
                pointsOf(p.text, pts, lifts);
                target.polyline(pts, lifts);
                break;
        }
    }
}

RecordingSurface::RecordingSurface(double twipsPerUnit, const TextMetrics* metrics)
    : twipsPerUnit_(twipsPerUnit > 0 ? twipsPerUnit : 1.0), metrics_(metrics ? metrics : &kFixedMetrics) {}

double RecordingSurface::textWidth(std::string_view s) const {
    // In millimetres, twipsPerUnit is 1440 / 25.4, about 56.69, so a text 567 twips wide measures
    // about 10 units.
    return metrics_->widthTwips(s, state_.fontName, state_.fontSize) / twipsPerUnit_;
}

double RecordingSurface::textHeight(std::string_view s) const {
    return metrics_->heightTwips(s, state_.fontName, state_.fontSize) / twipsPerUnit_;
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2) {
    // Each draw call records into list_ with the state current at that moment: the surface's own
    // list, or the one set by recordInto.
    list_->add(DrawOp::Kind::Line, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawRect(double x1, double y1, double x2, double y2) {
    list_->add(DrawOp::Kind::Rect, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawFill(double x1, double y1, double x2, double y2) {
    list_->add(DrawOp::Kind::Fill, x1, y1, x2, y2, state_);
}

void RecordingSurface::drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    list_->addPolyline(points, lifts, state_);
}

void RecordingSurface::drawText(double x, double y, std::string_view s) {
    // Text has one anchor point, so both corners are stored as that point.
    list_->add(DrawOp::Kind::Text, x, y, x, y, state_, s);
}

}  // namespace morv::platform
