// draw_recording.h - a drawing surface that keeps its figures as a list of operations.
//
// Tests read the operations back (what was drawn, where, with which pen, brush, font and angle);
// replay() draws them again into any other surface, so one figure recorded once lands on the
// screen, on paper and in a PDF alike. The print-preview document keeps its pages so.
//
// A page of time histories holds curves of some ten thousand points each, so the list is
// compact: coordinates in single precision, a polyline one operation whose points lie in one
// shared array, and each drawing state and text stored once and referred to by number.
//
// Text metrics come from a TextMetrics in twips (FixedTextMetrics in tests, the installed fonts'
// metrics otherwise) divided by twipsPerUnit, the twips of one figure unit (1 for twips,
// 1440 / 25.4 for millimetres).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_surface.h"

namespace morv::platform {

// One operation as read back.
struct DrawOp {
    enum class Kind : std::uint8_t { Line, Rect, Fill, Text, Polyline };
    Kind kind = Kind::Line;
    // corners; for text (x1, y1) is the top-left corner; for a polyline its first and last point
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    std::vector<FigurePoint> points;  // the points of a polyline
    std::vector<std::uint32_t> lifts;  // where its pen is lifted (see PolylineRuns)
    DrawState state;  // the state in force when the operation was drawn
};

class DrawList {
public:
    void add(DrawOp::Kind kind, double x1, double y1, double x2, double y2, const DrawState& state,
             std::string_view text = {});
    // A polyline of two points or more (fewer are not recorded), with its pen lifts.
    void addPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts, const DrawState& state);
    std::size_t size() const { return ops_.size(); }
    bool empty() const { return ops_.empty(); }
    // Operation i as read back.
    DrawOp operator[](std::size_t i) const;
    void clear();
    // Points kept by the polylines.
    std::size_t pointCount() const { return points_.size() / 2; }
    // The polylines, numbered 0.. in the order drawn: how many, and the points and pen lifts
    // of one.
    std::size_t polylineCount() const { return polylines_.size(); }
    PolylineRuns polyline(std::size_t number) const;
    // Draws polyline `number` with other points and pen lifts, in its place and state.
    void replacePolyline(std::size_t number, const PolylineRuns& runs);
    // Number of drawing states kept: one per change of state between operations.
    std::size_t stateCount() const { return states_.size(); }
    // Draws every operation, in order, with its own state, into the target (whose units should
    // be the ones the figure was recorded in). The target keeps the last operation's state.
    void replay(DrawSurface& target) const;

private:
    struct Packed {
        DrawOp::Kind kind;
        std::uint32_t state;
        std::uint32_t text;  // a text's number, or a polyline's number
        float x1, y1, x2, y2;
    };
    struct PolylineSpan {
        std::size_t first;  // index of its first x in points_
        std::uint32_t count;
        std::uint32_t liftCount;
        std::size_t firstLift;  // index of its first lift in lifts_
        std::size_t op;         // its operation in ops_
    };
    // The points and pen lifts of polyline number `polyline`, into the vectors.
    void pointsOf(std::uint32_t polyline, std::vector<FigurePoint>& points, std::vector<std::uint32_t>& lifts) const;
    std::vector<Packed> ops_;
    std::vector<PolylineSpan> polylines_;
    std::vector<float> points_;  // x, y of every polyline point, one polyline after another
    std::vector<std::uint32_t> lifts_;  // the pen lifts of every polyline, one after another
    std::vector<DrawState> states_;
    std::vector<std::string> texts_;
};

class RecordingSurface : public DrawSurface {
public:
    // Metrics default to FixedTextMetrics; the metrics object must outlive the surface.
    explicit RecordingSurface(double twipsPerUnit = 1.0, const TextMetrics* metrics = nullptr);
    RecordingSurface(const RecordingSurface&) = delete;
    RecordingSurface& operator=(const RecordingSurface&) = delete;

    // The operations recorded so far (into the list in use, see recordInto).
    const DrawList& ops() const { return *list_; }
    void clear() { list_->clear(); }
    void replay(DrawSurface& target) const { list_->replay(target); }

    double textWidth(std::string_view s) const override;
    double textHeight(std::string_view s) const override;
    double twipsPerUnit() const { return twipsPerUnit_; }
    const TextMetrics& metrics() const { return *metrics_; }

protected:
    // Records into another list from now on (the preview document's current page); nullptr
    // returns to the surface's own list. The list must outlive its use.
    void recordInto(DrawList* list) { list_ = list ? list : &own_; }

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    void drawFill(double x1, double y1, double x2, double y2) override;
    void drawText(double x, double y, std::string_view s) override;
    void drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) override;

private:
    double twipsPerUnit_;
    const TextMetrics* metrics_;
    DrawList own_;
    DrawList* list_ = &own_;
};

}  // namespace morv::platform
