// depth_curves.h - the depth curves of the maxima of a run: the node curve, the polyline
// through the layer middles, the staircase of layer values, and the layer-boundary lines of a
// depth panel. Every figure that draws maxima against depth (the depth-distribution view, the
// result report, the picture-box report) takes its curves from here and maps them to its own
// surface.
//
// Conventions
//  * Depth quantities are ordinates of the depth axis (DepthScale): metres, or layer-boundary
//    numbers in equal division. Values are the stored maxima ResMax(kind, row).
//  * Node quantities sit at the layer tops: node j at DepBoundary(j - 1), the base node NL + 1
//    at DepBoundary(NL). Layer quantities sit at the layer middles DepCenter(i); row 0 stands
//    for the surface, value 0 at ordinate 0.
//  * Every curve starts at DepMin (the first point lies at ordinate DepMin) and ends at DepMax
//    or at the last node or middle above it.
#pragma once

#include <vector>

#include "app/result_store.h"
#include "report/depth_plot_settings.h"

namespace morv::report {

// One vertex of a depth curve: a stored value at a depth ordinate.
struct DepthVertex {
    float value = 0;
    float depth = 0;
    bool operator==(const DepthVertex&) const = default;
};

// The first layer whose bottom lies below DepMin (0: none).
int FirstLayerBelow(const DepthScale& depth, int nl);

// The node curve of a kind from DepMin to DepMax: starts at the value interpolated at DepMin,
// passes every node inside the range and ends at the value interpolated at DepMax, or at the
// base node. Empty when no layer bottom lies below DepMin.
std::vector<DepthVertex> NodeCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& depth);
// The polyline through the layer middles, interpolated at both ends of the range and ending at
// the middle of the last layer when DepMax lies below it. Empty when DepMin lies below the
// middle of the last layer or no layer bottom lies below DepMin.
std::vector<DepthVertex> LayerCentreCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& depth);
// The staircase of layer values: each visible layer a vertical over its part of the range,
// joined by horizontals at the boundaries (the first horizontal has length 0).
std::vector<DepthVertex> LayerStepCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& depth);

// The ordinates of a panel's layer-boundary lines, top to bottom: every layer bottom in
// (DepMin, DepMax], then DepMax itself when the range ends inside a layer. `first` is
// FirstLayerBelow.
struct BoundaryLines {
    int first = 0;
    std::vector<float> ordinates;
};
BoundaryLines BoundaryLinesOf(const DepthScale& depth, int nl);

}  // namespace morv::report
