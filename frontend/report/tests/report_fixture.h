// report_fixture.h - a small hand-made run for the result report's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "report/report_builder.h"

namespace morv::report::testing {

// A run of nl layers of 2 m (layer i from 2(i - 1) to 2i m), effective stress, the water table
// at 2 m (layers 2..nl below it), all sand. Row r shakes as A_r cos(2 pi j / 10) over `steps`
// stored steps at dt: A_1 = 2.5 m/s2 at the surface (reached at j = 5, 10, ...), 1 m/s2 below.
// Stress 10 sin (largest 10 sin(0.4 pi) = 9.51), strain 0.1 sin (%), effective overburden
// 50 + 10 cos (kN/m2).
struct FixtureRun {
    app::CaseData c;
    app::ResultStore store;
    PlotItemSettings items;
    DepthScale depth;
    WavePagePlan plan;

    FixtureRun(int nl, int steps = 60, float dt = 0.01f) : store(nl, steps) {
        c.NL = static_cast<std::int16_t>(nl);
        c.ISTP = 1;
        for (int i = 1; i <= nl; ++i) {
            const auto u = static_cast<std::size_t>(i);
            c.LayDepth[u] = 2.0f * i;
            c.LayMidDepth[u] = 2.0f * i - 1.0f;
            c.LayBelowWater[u] = i >= 2 ? 1 : 0;
            c.LayVs[u] = 100.0f + 10.0f * i;
            c.LayGamma[u] = 1.8f;
        }
        c.LayVs[static_cast<std::size_t>(nl + 1)] = 400.0f;
        c.LayGamma[static_cast<std::size_t>(nl + 1)] = 2.0f;
        store.setRunDT(dt);
        const std::size_t nn = static_cast<std::size_t>(nl) + 1;
        float* mx = store.maxValues();
        auto put = [&](float* slot, int kind, int row, float v) {
            const std::size_t i = static_cast<std::size_t>(kind - 1) * nn + static_cast<std::size_t>(row - 1);
            slot[i] = v;
            mx[i] = std::max(mx[i], std::fabs(v));
        };
        for (int j = 1; j <= steps; ++j) {
            float* slot = store.slotValues(j);
            const double ph = 2.0 * std::numbers::pi * j / 10.0;
            for (int r = 1; r <= nl + 1; ++r) put(slot, app::ResAcc, r, static_cast<float>((r == 1 ? 2.5 : 1.0) * std::cos(ph)));
            for (int r = 1; r <= nl; ++r) {
                put(slot, app::ResStress, r, static_cast<float>(10.0 * std::sin(ph)));
                put(slot, app::ResStrain, r, static_cast<float>(0.1 * std::sin(ph)));
                put(slot, app::ResSigV, r, static_cast<float>(50.0 + 10.0 * std::cos(ph)));
                put(slot, app::ResExcessPwp, r, static_cast<float>(5.0 * std::fabs(std::sin(ph))));
            }
        }
        depth.setLayerDepths(nl, c.LayDepth, c.LayMidDepth);
    }
    ReportSources sources() { return {c, store, items, depth, plan}; }
    ResultReport report() { return ResultReport(sources()); }
};

// The operations of a page of the document, as read back.
inline std::vector<platform::DrawOp> OpsOf(const platform::PreviewDocument& doc, int page) {
    const platform::PreviewPage& p = doc.page(page);
    std::vector<platform::DrawOp> ops;
    ops.reserve(p.ops.size());
    for (std::size_t i = 0; i < p.ops.size(); ++i) ops.push_back(p.ops[i]);
    return ops;
}

}  // namespace morv::report::testing
