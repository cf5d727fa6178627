// depth_scale.h - the depth axis of the depth-distribution plots, shared by the report, the
// depth-distribution windows and the picture-box report.
//
// Conventions
//  * Every depth quantity is an ordinate on the depth axis: metres when the axis is divided
//    by depth (DepDivision 0), layer-boundary numbers when every layer gets the same height
//    (DepDivision 1; 0 = the surface, i = the bottom of layer i).
//  * DepBoundary(i) is the ordinate of the bottom of layer i (index 0 = the ground surface),
//    DepCenter(i) that of the middle of layer i; indexes 0..100, used 0..NL.
//  * Values are single precision, as the plots keep them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace morv::app {

struct DepthScale {
    float DepMin = 0.0f;     // top of the shown range
    float DepMax = 0.0f;     // bottom of the shown range; 0 = the bottom of the column
    float DepLength = 0.0f;  // length of the depth axis in mm; 0 = the default length
    std::int16_t DepRangeMode = 0;  // 0 = range given in metres, 1 = by layer numbers
    std::int16_t DepDivision = 0;   // 0 = proportional to depth, 1 = equal height per layer
    std::array<float, 101> DepBoundary{};
    std::array<float, 101> DepCenter{};

    // Depth division with the layer depths of the case: DepDivision := 0 and, for i = 0..nl,
    // DepBoundary(i) := layDepth[i], DepCenter(i) := layMidDepth[i]. Both spans are indexed
    // like the case's layer arrays (0 = the surface); entries beyond either span, or beyond
    // index 100, are left as they are. The range, the length and the range mode stay as they are.
    void setLayerDepths(int nl, std::span<const float> layDepth, std::span<const float> layMidDepth) {
        DepDivision = 0;
        for (std::size_t i = 0; static_cast<int>(i) <= nl && i < DepBoundary.size(); ++i) {
            if (i < layDepth.size()) DepBoundary[i] = layDepth[i];
            if (i < layMidDepth.size()) DepCenter[i] = layMidDepth[i];
        }
    }
};

}  // namespace morv::app
