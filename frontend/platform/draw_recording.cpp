// draw_recording.cpp - the recording drawing surface and its replay.
#include "platform/draw_recording.h"

namespace morv::platform {

namespace {
const FixedTextMetrics kFixedMetrics;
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
    ops_.push_back({DrawOp::Kind::Line, x1, y1, x2, y2, {}, state_});
}

void RecordingSurface::drawRect(double x1, double y1, double x2, double y2) {
    ops_.push_back({DrawOp::Kind::Rect, x1, y1, x2, y2, {}, state_});
}

void RecordingSurface::drawFill(double x1, double y1, double x2, double y2) {
    ops_.push_back({DrawOp::Kind::Fill, x1, y1, x2, y2, {}, state_});
}

void RecordingSurface::drawText(double x, double y, std::string_view s) {
    ops_.push_back({DrawOp::Kind::Text, x, y, x, y, std::string(s), state_});
}

void RecordingSurface::replay(DrawSurface& target) const { ReplayOps(ops_, target); }

void ReplayOps(const std::vector<DrawOp>& ops, DrawSurface& target) {
    for (const DrawOp& op : ops) {
        target.setState(op.state);
        switch (op.kind) {
            case DrawOp::Kind::Line: target.line(op.x1, op.y1, op.x2, op.y2); break;
            case DrawOp::Kind::Rect: target.rect(op.x1, op.y1, op.x2, op.y2); break;
            case DrawOp::Kind::Fill: target.fillRect(op.x1, op.y1, op.x2, op.y2); break;
            case DrawOp::Kind::Text: target.text(op.x1, op.y1, op.text); break;
        }
    }
}

}  // namespace morv::platform
