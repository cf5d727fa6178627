// wave_preview.h - the wave preview of the input-motion dialog drawn on a drawing surface.
//
// The picture's user scale: x runs from 0 at the left edge to W at the right edge (one unit is
// one data point), y from 1.5 at the top edge to -1.5 at the bottom edge; the trace is the wave
// over its largest absolute value, so it stays between -1 and 1.
#pragma once

#include "app/wave_dialog_logic.h"
#include "platform/draw_surface.h"

namespace morv::app {

// The picture's user scale for a plan.
platform::FigureUnits WavePreviewUnits(const WavePreviewPlan& plan);

// Draws the plan (which must be without error and not a wave of zeros) in the figure units of
// WavePreviewUnits: the trace from (0, 0) through (i, value i / largest) for i = 1..c, the zero
// line and the base line at -1, the time ticks below it, the blue data marker at x = c with
// "波形データ→", the red calculation marker at x = a with "計算時間→", and the maximum label at
// (W / 4, 1.5).
void DrawWavePreview(platform::DrawSurface& s, const WavePreviewPlan& plan, const WaveBuffer& buffer);

}  // namespace morv::app
