// str_loops.cpp - selection, pages, status texts, tick labels and export of the stress-strain
// and stress-path viewer.
#include "histories/str_loops.h"

#include <algorithm>

#include "text/cp932.h"
#include "text/format_pattern.h"

namespace morv::histories {

int DrawableLayers(const app::CaseData& c, const app::ResultStore& store) {
    return std::clamp(std::min<int>(c.NL, store.layers()), 0, app::CaseData::kMaxLayers);
}

int LoopViewState::rowsOn(int page) const {
    if (page < 1 || page > pagesOfList()) return 0;
    return std::min(kLoopRowsPerPage, LoopCount - kLoopRowsPerPage * (page - 1));
}

void LoopViewState::selectAll(int nl) {
    for (int i = 1; i <= std::min(nl, kLoopMaxFlags); ++i) LoopDeselected[static_cast<std::size_t>(i)] = 0;
}

void LoopViewState::selectTargetsOnly(const app::CaseData& c) {
    for (int i = 1; i <= std::min<int>(c.NL, kLoopMaxFlags); ++i)
        LoopDeselected[static_cast<std::size_t>(i)] = report::IsLiquefactionTarget(c, i) ? 0 : 1;
}

void LoopViewState::setChecked(int box, bool checked) {
    const int layer = RowOffset + box + 1;
    if (layer >= 1 && layer <= kLoopMaxFlags) LoopDeselected[static_cast<std::size_t>(layer)] = checked ? 0 : 1;
}

void LoopViewState::scroll(int by, int nl) {
    const int last = std::max(0, nl - kLayerChecks);
    RowOffset = std::clamp(RowOffset + by, 0, last);
}

void LoopViewState::rebuildList(int drawable) {
    LoopLayers.assign(1, 0);
    LoopCount = 0;
    for (int i = 1; i <= std::min(drawable, kLoopMaxFlags); ++i) {
        if (LoopDeselected[static_cast<std::size_t>(i)] != 0) continue;
        LoopLayers.push_back(i);
        ++LoopCount;
    }
}

LayerCheck LayerCheckOf(const LoopViewState& s, const app::CaseData& c, int box) {
    LayerCheck k;
    const int n = s.RowOffset + box + 1;
    k.caption = "Layer No." + std::to_string(n);
    if (report::IsLiquefactionTarget(c, n)) k.caption += "（液状化対象層）";
    k.checked = n >= 1 && n <= kLoopMaxFlags && s.LoopDeselected[static_cast<std::size_t>(n)] == 0;
    // A box is shown whenever the case has its place, so boxes come back when layers are added.
    k.visible = box + 1 <= c.NL;
    return k;
}

std::string PageStatus(int page, int pages) {
    return std::to_string(page) + "/" + std::to_string(pages) + "ページ目";
}
std::string DrawingStatus(int page) { return std::to_string(page) + "枚目描画中"; }
std::string PrintingStatus(int page) { return std::to_string(page) + "枚目印刷中"; }
std::string PageTitle(int page) { return "応力ひずみ関係と応力経路 #" + std::to_string(page); }

report::LoopTicks LoopTicksOf(float resMax, report::LoopAxis axis) {
    report::LoopTicks t = report::LoopTickRule(report::LoopAxisMax(resMax), axis);
    // The viewer labels the effective-stress ticks 0, 5, 10, .., 20 (x 10^(e-2)) with the decimal
    // of their step of 5 where the report writes whole tenths: one place more than the report's
    // pattern at e = 1 and at -2 <= e <= 0.
    if (axis == report::LoopAxis::SigV && t.m == 20 && t.e >= -2 && t.e <= 1)
        t.pattern = t.e == 1 ? "0.0" : t.pattern + "0";
    return t;
}

std::string LoopTickLabel(float value, const report::LoopTicks& t) { return t.label(value); }

std::string DepthRangeText(const app::CaseData& c, int layer) {
    const auto top = static_cast<std::size_t>(std::clamp(layer - 1, 0, app::CaseData::kMaxLayers));
    const auto bottom = static_cast<std::size_t>(std::clamp(layer, 0, app::CaseData::kMaxLayers));
    return "(" + text::formatSingle(c.LayDepth[top], "0.00") + "～" + text::formatSingle(c.LayDepth[bottom], ".00") + "m)";
}

void AppendExportValue(std::string& out, float v) {
    static const text::FormatPattern kValue("0.0000E+00");
    if (!(v < 0.0f)) out += ' ';
    kValue.appendSingle(out, v);
    out += ",   ";
}

text::FileResult WriteLoopExport(const std::filesystem::path& folder, const LoopViewState& s,
                                 const app::CaseData& c, const app::ResultStore& store) {
    std::vector<int> layers;
    for (int i = 1; i <= DrawableLayers(c, store); ++i)
        if (s.LoopDeselected[static_cast<std::size_t>(i)] == 0) layers.push_back(i);
    const int steps = std::clamp(store.ResStepCount(), 0, store.slots());

    struct Out {
        const char* name;
        const char* horizontalHeader;  // before the layer number
        int kind;                      // horizontal quantity
    };
    const Out outs[2] = {{kLoopFileName, "      γ#", app::ResStrain}, {kPathFileName, "        σ#", app::ResSigV}};
    text::AtomicFileWriter writers[2] = {text::AtomicFileWriter(folder / outs[0].name),
                                         text::AtomicFileWriter(folder / outs[1].name)};
    std::string line;
    for (int f = 0; f < 2; ++f) {
        line.clear();
        for (int i : layers) {
            const std::string nn = text::formatWhole(i, "00");
            line += outs[f].horizontalHeader + nn + ",        τ#" + nn + ",  ";
        }
        writers[f].write(text::toCp932(line) + "\r\n");
        for (int j = 1; j <= steps && writers[f].ok(); ++j) {
            line.clear();
            for (int i : layers) {
                AppendExportValue(line, store.ResHistory(outs[f].kind, i, j));
                AppendExportValue(line, store.ResHistory(app::ResStress, i, j));
            }
            line += "\r\n";
            writers[f].write(line);
        }
        // Each file is whole on disk before the next one is begun, so that a disk that fills
        // fails the file that did not fit: "S-T.out" must not take the room of the last bytes of
        // "G-T.out" still held in its buffer.
        if (text::FileResult r = writers[f].finish(); !r) return r;
    }
    // The pair goes out together: both are whole on disk before either replaces its older file,
    // so a failure of one keeps the older pair as it was.
    text::FileResult first = writers[0].commit();
    if (!first) return first;
    return writers[1].commit();
}

}  // namespace morv::histories
