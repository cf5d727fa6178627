// depth_fixture.h - small soil columns with chosen maxima for the depth-figure tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "platform/draw_recording.h"
#include "report/depth_plot_settings.h"
#include "resultwin/depth_figure.h"

namespace morv::resultwin::testing {

// A column of layers with the given bottoms (m), the middles halfway, sand below the water
// table from `wetFrom` on in an effective-stress run; every maximum 0.00001 until set.
struct Column {
    app::CaseData caseData;
    app::ResultStore store;
    report::PlotItemSettings items;
    report::DepthScale depth;

    explicit Column(std::vector<float> bottoms, int wetFrom = 1000) : store(int(bottoms.size()), 1) {
        const int nl = int(bottoms.size());
        caseData.NL = static_cast<std::int16_t>(nl);
        caseData.ISTP = 1;
        std::vector<float> b(1, 0.0f), m(1, 0.0f);
        for (int i = 1; i <= nl; ++i) {
            const auto u = static_cast<std::size_t>(i);
            caseData.LayDepth[u] = bottoms[u - 1];
            caseData.LayMidDepth[u] = (caseData.LayDepth[u - 1] + bottoms[u - 1]) / 2;
            caseData.LayBelowWater[u] = i >= wetFrom ? 1 : 0;
            b.push_back(caseData.LayDepth[u]);
            m.push_back(caseData.LayMidDepth[u]);
        }
        depth.setLayerDepths(nl, b, m);
        depth.DepLength = 135;
        depth.DepMax = bottoms.back();
        for (int item = 1; item <= 11; ++item) items.ItemWidth[static_cast<std::size_t>(item)] = item <= 3 ? 20.0f : 35.0f;
        items.ResetOrder();
    }
    int nl() const { return store.layers(); }
    // ResMax(kind, row) for rows 1, 2, ...
    void setMax(int kind, std::initializer_list<float> rows) {
        int row = 1;
        for (float v : rows) store.maxValues()[(kind - 1) * (nl() + 1) + row++ - 1] = v;
    }
    DepthSources sources() { return {caseData, store, items, depth}; }
};

// The zeros the depth scale dialog stores for what the figures draw by default, as typed into
// its boxes: a length of 0 (135 mm) and a range of 0 to 0 by depth (the whole column).
struct ZeroScale {
    const char* name;
    const char* top;
    const char* bottom;
    const char* length;
};
inline constexpr ZeroScale kZeroScales[] = {
    {"length 0", "4", "14", "0"},
    {"range 0 to 0", "0", "0", "120"},
    {"both", "0", "0", "0"},
};

// The operations of a recording, read back.
inline std::vector<platform::DrawOp> OpsOf(const platform::DrawList& list) {
    std::vector<platform::DrawOp> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
    return out;
}

// Lines of a recording drawn with a device pen of the given width.
inline std::vector<platform::DrawOp> LinesOfPen(const std::vector<platform::DrawOp>& ops, double width) {
    std::vector<platform::DrawOp> out;
    for (const auto& op : ops)
        if (op.kind == platform::DrawOp::Kind::Line && op.state.penWidth == width &&
            op.state.penUnit == platform::WidthUnit::Device)
            out.push_back(op);
    return out;
}

inline std::vector<platform::DrawOp> TextsOf(const std::vector<platform::DrawOp>& ops) {
    std::vector<platform::DrawOp> out;
    for (const auto& op : ops)
        if (op.kind == platform::DrawOp::Kind::Text) out.push_back(op);
    return out;
}

}  // namespace morv::resultwin::testing
