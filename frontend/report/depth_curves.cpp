// depth_curves.cpp - the depth curves of the maxima of a run.
#include "report/depth_curves.h"

namespace morv::report {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The value at ordinate z on the straight line between (za, va) and (zb, vb); a pair of points
// at one ordinate gives the lower one's value.
float Interpolate(float z, float za, float va, float zb, float vb) {
    if (zb == za) return vb;
    return ((z - za) * vb + (zb - z) * va) / (zb - za);
}

}  // namespace

int FirstLayerBelow(const DepthScale& depth, int nl) {
    for (int i = 1; i <= nl; ++i)
        if (depth.DepBoundary[U(i)] > depth.DepMin) return i;
    return 0;
}

std::vector<DepthVertex> NodeCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& d) {
    std::vector<DepthVertex> out;
    const int first = FirstLayerBelow(d, nl);
    if (first == 0) return out;
    auto node = [&](int j) { return d.DepBoundary[U(j - 1)]; };  // node j at the top of layer j
    auto between = [&](int upper, float z) {  // nodes upper and upper + 1
        return Interpolate(z, node(upper), store.ResMax(kind, upper), node(upper + 1), store.ResMax(kind, upper + 1));
    };
    out.push_back({between(first, d.DepMin), d.DepMin});
    for (int j = first + 1; j <= nl + 1; ++j) {
        if (node(j) > d.DepMax) {
            out.push_back({between(j - 1, d.DepMax), d.DepMax});
            break;
        }
        out.push_back({store.ResMax(kind, j), node(j)});
    }
    return out;
}

std::vector<DepthVertex> LayerCentreCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& d) {
    std::vector<DepthVertex> out;
    int s = FirstLayerBelow(d, nl);
    if (s == 0) return out;
    if (d.DepCenter[U(s)] < d.DepMin) ++s;
    if (s > nl) return out;
    // Row 0 stands for the surface: ordinate 0 and value 0.
    auto centre = [&](int i) { return i < 1 ? 0.0f : d.DepCenter[U(i)]; };
    auto value = [&](int i) { return i < 1 ? 0.0f : store.ResMax(kind, i); };
    auto between = [&](int lower, float z) {  // middles of layers lower - 1 and lower
        return Interpolate(z, centre(lower - 1), value(lower - 1), centre(lower), value(lower));
    };
    out.push_back({between(s, d.DepMin), d.DepMin});
    for (int i = s; i <= nl; ++i) {
        if (centre(i) > d.DepMax) {
            out.push_back({between(i, d.DepMax), d.DepMax});
            break;
        }
        out.push_back({value(i), centre(i)});
    }
    return out;
}

std::vector<DepthVertex> LayerStepCurve(const app::ResultStore& store, int kind, int nl, const DepthScale& d) {
    std::vector<DepthVertex> out;
    const int first = FirstLayerBelow(d, nl);
    if (first == 0) return out;
    float at = d.DepMin;
    out.push_back({store.ResMax(kind, first), at});
    for (int i = first; i <= nl; ++i) {
        const float v = store.ResMax(kind, i);
        out.push_back({v, at});  // the horizontal at the layer's top
        const float bottom = d.DepBoundary[U(i)];
        if (bottom > d.DepMax) {
            out.push_back({v, d.DepMax});
            break;
        }
        out.push_back({v, bottom});
        if (bottom == d.DepMax) break;
        at = bottom;
    }
    return out;
}

BoundaryLines BoundaryLinesOf(const DepthScale& d, int nl) {
    BoundaryLines out;
    for (int i = 1; i <= nl; ++i) {
        const float b = d.DepBoundary[U(i)];
        if (!(b > d.DepMin)) continue;
        if (out.first == 0) out.first = i;
        if (b > d.DepMax) {
            out.ordinates.push_back(d.DepMax);
            break;
        }
        out.ordinates.push_back(b);
    }
    return out;
}

}  // namespace morv::report
