// pic_fixture.h - small runs for the picture-box report's tests: a column of nl layers of 1 m
// whose histories and maxima are set by hand, and a recording stand-in for the printer.
#pragma once

#include <cmath>
#include <vector>

#include "app/session.h"
#include "picreport/pic_report.h"
#include "platform/draw_recording.h"
#include "resultwin/tests/depth_fixture.h"

namespace morv::picreport::testing {

inline constexpr double kTwipsPerMm = 1440.0 / 25.4;

// nl layers of 1 m (bottoms 1, 2, ..., nl), ndata stored steps at dt. Node r shakes with a
// sine of amplitude r cm/s2 (0.01 r m/s2 stored) and 1 s period; layer r has a loop of stress
// r kN/m2 against strain 0.01 r %, and an effective overburden of 10 r kN/m2.
struct SmallRun {
    app::Session s;

    SmallRun(int nl, int ndata = 200, float dt = 0.01f) {
        s.results = app::ResultStore(nl, ndata);
        app::CaseData& c = s.caseData;
        c.NL = static_cast<std::int16_t>(nl);
        c.NDATA = ndata;
        c.DT = dt;
        c.ISTP = 1;
        std::vector<float> b(1, 0.0f), m(1, 0.0f);
        for (int i = 1; i <= nl + 1; ++i) {
            const auto u = static_cast<std::size_t>(i);
            c.LayDepth[u] = static_cast<float>(i);
            c.LayMidDepth[u] = static_cast<float>(i) - 0.5f;
            c.LayVs[u] = 100.0f + 10.0f * static_cast<float>(i);
            c.LayGamma[u] = 1.8f;
            c.LayBelowWater[u] = i >= 3 ? 1 : 0;
            if (i <= nl) {
                b.push_back(c.LayDepth[u]);
                m.push_back(c.LayMidDepth[u]);
            }
        }
        s.depth.setLayerDepths(nl, b, m);
        for (int slot = 1; slot <= ndata; ++slot) {
            const double w = std::sin(2 * M_PI * (slot - 1) * dt);
            const double g = std::cos(2 * M_PI * (slot - 1) * dt);
            for (int r = 1; r <= nl + 1; ++r) set(app::ResAcc, r, slot, static_cast<float>(0.01 * r * w));
            for (int r = 1; r <= nl; ++r) {
                set(app::ResStress, r, slot, static_cast<float>(r * w));
                set(app::ResStrain, r, slot, static_cast<float>(0.01 * r * g));
                set(app::ResSigV, r, slot, static_cast<float>(10.0 * r * (1 - 0.2 * w * w)));
            }
        }
        for (int kind = 1; kind <= 9; ++kind)
            for (int r = 1; r <= nl + 1; ++r) setMax(kind, r, 0.01f * static_cast<float>(r) * static_cast<float>(kind));
        for (int r = 1; r <= nl; ++r) {
            setMax(app::ResStress, r, static_cast<float>(r));
            setMax(app::ResStrain, r, 0.01f * static_cast<float>(r));
            setMax(app::ResSigV, r, 10.0f * static_cast<float>(r));
        }
    }
    int nl() const { return s.caseData.NL; }
    void set(int kind, int row, int slot, float v) {
        s.results.slotValues(slot)[static_cast<std::size_t>((kind - 1) * (nl() + 1) + row - 1)] = v;
    }
    void setMax(int kind, int row, float v) {
        s.results.maxValues()[static_cast<std::size_t>((kind - 1) * (nl() + 1) + row - 1)] = v;
    }
};

// Sheets recorded page by page, each with its paper, in millimetres.
class RecordingSheets : public PicPaper {
public:
    // Texts measured by the metrics given (the metrics of tests when none).
    explicit RecordingSheets(const platform::TextMetrics* metrics = nullptr) : surface_(kTwipsPerMm, metrics) {}
    struct Sheet {
        platform::PaperSetup paper;
        platform::DrawList ops;
    };
    bool begin(const platform::PaperSetup& first) override { return open(first); }
    bool newPage(const platform::PaperSetup& next) override {
        close();
        return open(next);
    }
    bool end() override {
        close();
        ended = true;
        return true;
    }
    platform::DrawSurface& surface() override { return surface_; }

    std::vector<Sheet> sheets;
    bool ended = false;
    bool failAtPage = false;  // newPage refuses from the sheet count failAfter on
    std::size_t failAfter = 0;

private:
    bool open(const platform::PaperSetup& p) {
        if (failAtPage && sheets.size() >= failAfter) return false;
        current_ = p;
        surface_.clear();
        open_ = true;
        return true;
    }
    void close() {
        if (open_) sheets.push_back({current_, surface_.ops()});
        open_ = false;
        surface_.clear();
    }
    platform::RecordingSurface surface_;
    platform::PaperSetup current_;
    bool open_ = false;
};

// The operations of a recording, read back.
using resultwin::testing::OpsOf;

inline bool SameOps(const platform::DrawList& a, const platform::DrawList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const platform::DrawOp x = a[i], y = b[i];
        if (x.kind != y.kind || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 || x.text != y.text ||
            !(x.state == y.state))
            return false;
    }
    return true;
}

inline bool HasText(const platform::DrawList& list, const std::string& part) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == platform::DrawOp::Kind::Text && list[i].text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace morv::picreport::testing
