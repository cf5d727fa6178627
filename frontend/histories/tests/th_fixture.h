// th_fixture.h - a small run for the time-history tests: a column of nl layers whose histories
// are set by hand, the page plan, and recording stand-ins for the viewer's window and paper.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "histories/th_viewer.h"
#include "platform/draw_recording.h"
#include "report/wave_page_plan.h"
#include "text/number_text.h"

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

// A run of one layer whose results reach the top of single precision, on one page holding every
// channel the viewer writes: ACC, VEL, DIS, STRS, STRN and PWPR of layer 1, and ACC, VEL and
// DIS (absolute) of the base. Every history steps through kValues, so each kind meets both
// signs of values whose product with 100 (or whose ratio to a largest effective vertical
// stress of 0.00001) lies beyond single precision, values just either side of that edge,
// ordinary ones and 0. The time step is near the top of single precision too, so the times of
// the later steps lie beyond it.
struct FarRun : SmallRun {
    static constexpr float kValues[] = {3e38f, -3.4e38f, FLT_MAX, -FLT_MAX, 3.4e36f, -3.5e36f, 0.0123f, -2.5f, 0.0f, 1e-30f};
    static constexpr int kSteps = static_cast<int>(std::size(kValues));
    static constexpr float kSigVMax = 0.00001f;  // the smallest the import leaves
    static constexpr float kDT = 3e38f;
    static constexpr int kChannels[] = {11, 18, 13, 14, 15, 17, 21, 28, 23};

    FarRun() : SmallRun(1, kSteps, kDT) {
        for (int j = 1; j <= kSteps; ++j) {
            const float v = kValues[j - 1];
            for (int kind : {app::ResAcc, app::ResAbsVel, app::ResRelDis, app::ResStress, app::ResStrain, app::ResExcessPwp})
                set(kind, 1, j, v);
            for (int kind : {app::ResAcc, app::ResAbsVel, app::ResAbsDis}) set(kind, 2, j, v);
        }
        setMax(app::ResSigV, 1, kSigVMax);
        onePage(std::vector<int>(std::begin(kChannels), std::end(kChannels)));
    }

    // The value written for stored value v of a channel digit, worked out by hand in double:
    // acceleration, velocity and displacement in cm (x 100), stress and strain as stored, the
    // pore-pressure ratio over the largest effective vertical stress.
    static double Expected(int digit, float v) {
        switch (digit) {
            case 4: case 5: return v;
            case 7: return static_cast<double>(v) / static_cast<double>(kSigVMax);
            default: return static_cast<double>(v) * 100.0;
        }
    }
};

// Checks a "wave.out" of a FarRun page: the header names the nine columns, each of the
// kSteps lines holds the time and nine values, no text names an infinity or "not a number",
// the time is in " 0.0000E+0" and every value in "0.0000E+00" with ", " before a value that is
// not negative and "," before a negative one, and each reads back as the value worked out in
// double, within half a unit of its fifth significant digit (plus the rounding to the seven
// digits a single-precision result carries).
inline void ExpectFarTable(const std::string& table) {
    for (const char* word : {"Inf", "inf", "INF", "NaN", "nan"}) EXPECT_EQ(table.find(word), std::string::npos) << word;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < table.size();) {
        const std::size_t end = table.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
        lines.push_back(table.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(FarRun::kSteps + 1));
    EXPECT_EQ(lines[0], "   time(s), Lay01 ACC., Lay01 VEL., Lay01 DIS., Lay01 STRS, Lay01 STRN, Lay01 PWPR, Lay02 ACC., Lay02 VEL., Lay02 DIS.");
    const std::regex timeForm(R"( \d\.\d{4}E[+-]\d+)");
    const std::regex valueForm(R"(( |-)\d\.\d{4}E[+-]\d{2,})");
    auto near = [](double read, double expected) {
        return std::fabs(read - expected) <= 5.1e-5 * std::fabs(expected);
    };
    for (int j = 1; j <= FarRun::kSteps; ++j) {
        const std::string& line = lines[static_cast<std::size_t>(j)];
        SCOPED_TRACE("line " + std::to_string(j) + ": " + line);
        std::vector<std::string> fields;
        for (std::size_t at = 0;;) {
            const std::size_t comma = line.find(',', at);
            fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        ASSERT_EQ(fields.size(), std::size(FarRun::kChannels) + 1);
        const double time = static_cast<double>(j - 1) * static_cast<double>(FarRun::kDT);
        EXPECT_TRUE(std::regex_match(fields[0], timeForm)) << fields[0];
        EXPECT_TRUE(near(text::leadingNumber(fields[0]), time)) << fields[0] << " for " << time;
        for (std::size_t c = 0; c < std::size(FarRun::kChannels); ++c) {
            const double expected = FarRun::Expected(FarRun::kChannels[c] % 10, FarRun::kValues[j - 1]);
            const std::string& f = fields[c + 1];
            EXPECT_TRUE(std::regex_match(f, valueForm)) << "column " << c + 1 << ": '" << f << "'";
            EXPECT_EQ(f[0] == '-', expected < 0) << "column " << c + 1 << ": '" << f << "'";
            EXPECT_TRUE(near(text::leadingNumber(f), expected)) << "column " << c + 1 << ": '" << f << "' for " << expected;
        }
    }
}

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
