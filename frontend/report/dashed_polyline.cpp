// dashed_polyline.cpp - the dash walk along a polyline.
#include "report/dashed_polyline.h"

#include <cmath>

namespace morv::report {

void DashedPolyline(float onLength, float offLength, std::span<const float> xs, std::span<const float> ys,
                    std::int32_t first, std::int32_t last,
                    const std::function<void(float, float, float, float)>& drawPiece) {
    // A negative first or an empty range draws nothing; because first < last, checking last
    // against both sizes is enough to keep every index in range.
    if (first < 0 || last <= first) return;
    const auto n = static_cast<std::size_t>(last);
    if (n >= xs.size() || n >= ys.size()) return;
    bool on = true;
    float remaining = onLength;
    float penX = xs[static_cast<std::size_t>(first)], penY = ys[static_cast<std::size_t>(first)];
    auto toggle = [&] {
        on = !on;
        remaining = on ? onLength : offLength;
    };
    // Counts cuts across all segments, so the outer loop stops the whole polyline once
    // kMaxPiecesPerCall is passed.
    int cuts = 0;  // pieces cut in this call
    for (std::size_t i = static_cast<std::size_t>(first) + 1; i <= n && cuts < kMaxPiecesPerCall; ++i) {
        const float px = xs[i - 1], py = ys[i - 1], qx = xs[i], qy = ys[i];
        const float dx = qx - px, dy = qy - py;
        const float L = std::sqrt(dx * dx + dy * dy);
        // A segment with a non-finite start or length is skipped, but the on/off phase and
        // remaining length carry over unchanged.
        if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(L)) {
            penX = qx, penY = qy;
            continue;
        }
        float c = L;
        int pieces = 0;
        for (;;) {
            // The segment ends inside the current piece, so the leftover length carries the phase
            // into the next segment.
            if (c < remaining) {
                if (on) drawPiece(penX, penY, qx, qy);
                remaining -= c;
                break;
            }
            // An exact fit ends the piece at the corner, so the next segment starts a fresh piece
            // of the other kind.
            if (c == remaining) {
                if (on) drawPiece(penX, penY, qx, qy);
                toggle();
                break;
            }
            // give up on the rest of this segment, or of the polyline
            if (++pieces > kMaxPiecesPerSegment || ++cuts > kMaxPiecesPerCall) break;
            c -= remaining;
            // f is the fraction of the segment already walked: with L = 10 and remaining = 3, c
            // becomes 7 and f = 0.3, cutting 3 units along.
            const float f = (L - c) / L;
            const float rx = px + f * dx, ry = py + f * dy;
            if (on) drawPiece(penX, penY, rx, ry);
            penX = rx, penY = ry;
            toggle();
        }
        // The pen restarts from the exact vertex, so rounding in the interpolated cut points does
        // not build up from one segment to the next.
        penX = qx, penY = qy;
    }
}

}  // namespace morv::report
