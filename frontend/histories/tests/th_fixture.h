// th_fixture.h - a small run for the time-history tests: a column of nl layers whose histories
// are set by hand, the page plan, and recording stand-ins for the viewer's window and paper.
#pragma once

#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "histories/th_viewer.h"
#include "platform/draw_recording.h"
#include "report/wave_page_plan.h"

namespace morv::histories::testing {

inline constexpr double kTwipsPerMm = 1440.0 / 25.4;

struct SmallRun {
    app::CaseData c;
    app::ResultStore store;
    report::WavePagePlan plan;

    SmallRun(int nl, int ndata, float dt) : store(nl, ndata) {
        c.NL = static_cast<std::int16_t>(nl);
        c.NDATA = ndata;
        c.DT = dt;
    }
    // Stored step `slot` (1..ndata) of a kind and row.
    void set(int kind, int row, int slot, float v) {
        store.slotValues(slot)[static_cast<std::size_t>((kind - 1) * (c.NL + 1) + row - 1)] = v;
    }
    void setMax(int kind, int row, float v) {
        store.maxValues()[static_cast<std::size_t>((kind - 1) * (c.NL + 1) + row - 1)] = v;
    }
    // A plan of one page per orientation, every page holding the given channels, titled
    // "時刻歴波形 #" and its number.
    void pages(const std::vector<std::int16_t>& orients, const std::vector<int>& channels) {
        plan.PageCount = static_cast<std::int16_t>(orients.size());
        for (std::size_t p = 1; p <= orients.size(); ++p) {
            plan.PageWaves[p] = static_cast<std::int16_t>(channels.size());
            plan.PageOrient[p] = orients[p - 1];
            plan.PageTitle[p] = "時刻歴波形 #" + std::to_string(p);
            for (std::size_t s = 0; s < channels.size(); ++s)
                plan.PageChannel[p][s + 1] = static_cast<std::int16_t>(channels[s]);
        }
    }
    // A plan of one page holding the given channels, portrait.
    void onePage(std::vector<int> channels, std::int16_t orient = 1) {
        plan.PageCount = 1;
        plan.PageWaves[1] = static_cast<std::int16_t>(channels.size());
        plan.PageOrient[1] = orient;
        plan.PageTitle[1] = "時刻歴波形 #1";
        for (std::size_t s = 0; s < channels.size(); ++s)
            plan.PageChannel[1][s + 1] = static_cast<std::int16_t>(channels[s]);
    }
};

class RecordingWindow : public ViewerWindow {
public:
    void startPage(const PageLayout& layout) override {
        ++pages;
        last = layout;
        rec.clear();
        rec.moveTo(0, 0);
    }
    platform::DrawSurface& surface() override { return rec; }
    void setCaption(const std::string& c) override { caption = c; }

    platform::RecordingSurface rec{kTwipsPerMm};
    int pages = 0;
    PageLayout last;
    std::string caption;
};

class RecordingPaper : public ViewerPaper {
public:
    bool startPage(bool landscape) override {
        sheets.push_back(landscape);
        return true;
    }
    platform::DrawSurface& surface() override { return rec; }
    bool end() override {
        ended = true;
        return true;
    }

    platform::RecordingSurface rec{kTwipsPerMm};
    std::vector<bool> sheets;  // landscape per page
    bool ended = false;
};

inline std::vector<platform::DrawOp> OpsOf(const platform::RecordingSurface& s, platform::DrawOp::Kind kind) {
    std::vector<platform::DrawOp> out;
    for (std::size_t i = 0; i < s.ops().size(); ++i)
        if (s.ops()[i].kind == kind) out.push_back(s.ops()[i]);
    return out;
}

inline std::vector<std::string> TextsOf(const platform::RecordingSurface& s) {
    std::vector<std::string> out;
    for (const platform::DrawOp& op : OpsOf(s, platform::DrawOp::Kind::Text)) out.push_back(op.text);
    return out;
}

}  // namespace morv::histories::testing
