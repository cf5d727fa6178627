// draw_recording.h - a drawing surface that keeps its figures as a list of operations.
//
// Tests read the operations back (what was drawn, where, with which pen, brush, font and angle);
// replay() draws them again into any other surface, so one figure recorded once lands on the
// screen, on paper and in a PDF alike. The print-preview document keeps its pages so.
//
// Text metrics come from a TextMetrics in twips (FixedTextMetrics in tests, the installed fonts'
// metrics otherwise) divided by twipsPerUnit, the twips of one figure unit (1 for twips,
// 1440 / 25.4 for millimetres).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw_surface.h"

namespace morv::platform {

struct DrawOp {
    enum class Kind { Line, Rect, Fill, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners; for text (x1, y1) is the top-left corner
    std::string text;
    DrawState state;  // the state in force when the operation was drawn
};

class RecordingSurface : public DrawSurface {
public:
    // Metrics default to FixedTextMetrics; the metrics object must outlive the surface.
    explicit RecordingSurface(double twipsPerUnit = 1.0, const TextMetrics* metrics = nullptr);

    const std::vector<DrawOp>& ops() const { return ops_; }
    void clear() { ops_.clear(); }
    // Hands the operations over and starts an empty list.
    std::vector<DrawOp> takeOps() {
        std::vector<DrawOp> out = std::move(ops_);
        ops_.clear();
        return out;
    }
    // Draws every operation, in order, with its own state, into the target (whose units should
    // be the ones the figure was recorded in). The target keeps the last operation's state.
    void replay(DrawSurface& target) const;

    double textWidth(std::string_view s) const override;
    double textHeight(std::string_view s) const override;
    double twipsPerUnit() const { return twipsPerUnit_; }
    const TextMetrics& metrics() const { return *metrics_; }

protected:
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    void drawFill(double x1, double y1, double x2, double y2) override;
    void drawText(double x, double y, std::string_view s) override;

private:
    double twipsPerUnit_;
    const TextMetrics* metrics_;
    std::vector<DrawOp> ops_;
};

// Replays one list of operations into a surface (RecordingSurface::replay for a kept list).
void ReplayOps(const std::vector<DrawOp>& ops, DrawSurface& target);

}  // namespace morv::platform
