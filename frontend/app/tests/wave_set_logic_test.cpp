// The output selection without widgets: which rows and boxes the slots show, scrolling, clicks
// stored at once, and a run writing the chosen histories to "ResultW.out".
#include "app/wave_set_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morv::app {
namespace {

// A column of nl layers, the bottom nlw below the water table; layer `clay` is clay.
CaseData Column(int nl, int nlw, int istp, int clay = 0) {
    CaseData c = CaseData::startValues();
    c.NL = static_cast<std::int16_t>(nl);
    c.NLW = static_cast<std::int16_t>(nlw);
    c.updateWlay();
    c.ISTP = static_cast<std::int16_t>(istp);
    for (int r = 1; r <= nl + 1; ++r) {
        c.LayBelowWater[r] = r >= c.Wlay ? 1 : 0;
        c.LayIFGEF[r] = r == clay ? 1 : 0;
    }
    return c;
}

std::vector<int> RowsShown(const WaveSetView& v) {
    std::vector<int> rows;
    for (const WaveSetSlot& s : v.slots)
        if (s.visible) rows.push_back(s.row);
    return rows;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

// Five layers, the bottom three saturated, layer 4 clay, effective stress.
TEST(WaveSet, BoxesOfEachRow) {
    CaseData c = Column(5, 3, 1, 4);
    WaveSetLogic w(c);
    const WaveSetView v = w.view();
    EXPECT_EQ(RowsShown(v), Range(1, 6));
    EXPECT_EQ(v.slots[0].label, "Layer No.1");
    EXPECT_EQ(v.slots[4].label, "Layer No.5");
    EXPECT_EQ(v.slots[5].label, "基盤");
    EXPECT_EQ(v.absDisSlot, 5);
    for (int s = 6; s < 12; ++s) EXPECT_FALSE(v.slots[s].visible);

    // boxes [ACC, VEL, DIS, STRS, STRN, PWPR] per row
    using B = std::array<bool, 6>;
    auto boxes = [&](int s) {
        const auto& b = v.slots[s].boxVisible;
        return B{b[1], b[2], b[3], b[4], b[5], b[6]};
    };
    EXPECT_EQ(boxes(0), (B{true, true, true, true, true, false}));  // dry sand
    EXPECT_EQ(boxes(2), (B{true, true, true, true, true, true}));   // saturated sand
    EXPECT_EQ(boxes(3), (B{true, true, true, true, true, false}));  // saturated clay
    EXPECT_EQ(boxes(4), (B{true, true, true, true, true, true}));
    EXPECT_EQ(boxes(5), (B{true, true, true, false, false, false}));  // base

    // a total-stress case has no pore-pressure box, and a hidden box keeps its flag
    c.OutWaveSel[6][3] = 1;
    c.ISTP = 0;
    const WaveSetView total = w.view();
    EXPECT_FALSE(total.slots[2].boxVisible[6]);
    EXPECT_EQ(total.slots[2].value[6], 1);
    EXPECT_EQ(c.OutWaveSel[6][3], 1);

    // with five layers all four scroll buttons do nothing
    EXPECT_FALSE(w.down());
    EXPECT_FALSE(w.down2());
    EXPECT_FALSE(w.up());
    EXPECT_FALSE(w.up2());
    EXPECT_EQ(w.offset(), 0);
}

TEST(WaveSet, Scrolling) {
    {
        CaseData c = Column(11, 0, 0);
        WaveSetLogic w(c);
        EXPECT_EQ(RowsShown(w.view()), Range(1, 12));  // rows 1..12 fill the slots exactly
        w.down();
        EXPECT_EQ(w.offset(), 0);
        EXPECT_EQ(w.view().slots[11].label, "基盤");
    }
    {
        CaseData c = Column(20, 10, 1);
        WaveSetLogic w(c);
        EXPECT_EQ(RowsShown(w.view()), Range(1, 12));
        EXPECT_TRUE(w.down());
        EXPECT_EQ(RowsShown(w.view()), Range(2, 13));
        EXPECT_TRUE(w.up2());
        EXPECT_EQ(w.offset(), 0);
        EXPECT_TRUE(w.down2());  // offset min(12, 20 - 11) = 9: rows 10..21, the base last
        EXPECT_EQ(w.offset(), 9);
        const WaveSetView v = w.view();
        EXPECT_EQ(RowsShown(v), Range(10, 21));
        EXPECT_EQ(v.slots[11].label, "基盤");
        EXPECT_EQ(v.absDisSlot, 11);
        EXPECT_TRUE(w.down());  // still acts, stays at 9
        EXPECT_EQ(w.offset(), 9);
        EXPECT_TRUE(w.up());
        EXPECT_EQ(w.offset(), 8);
        EXPECT_EQ(w.view().absDisSlot, -1);  // the base row is not shown
        EXPECT_TRUE(w.up2());
        EXPECT_EQ(RowsShown(w.view()), Range(1, 12));
        // closing after scrolling starts the next opening at row 1
        w.down2();
        w.close();
        EXPECT_EQ(w.offset(), 0);
    }
}

// A click stores at once, for the row the slot shows after scrolling.
TEST(WaveSet, ClicksStoreAtOnce) {
    CaseData c = Column(20, 10, 1);
    WaveSetLogic w(c);
    w.click(0, 1, 1);
    EXPECT_EQ(c.OutWaveSel[1][1], 1);
    w.down2();
    w.click(11, 3, 1);  // slot 11 shows the base row 21
    w.click(2, 6, 1);   // row 12
    EXPECT_EQ(c.OutWaveSel[3][21], 1);
    EXPECT_EQ(c.OutWaveSel[6][12], 1);
    EXPECT_EQ(w.view().slots[2].value[6], 1);
    w.click(2, 6, 0);
    EXPECT_EQ(c.OutWaveSel[6][12], 0);
    // beyond the table nothing is written
    c = Column(99, 0, 0);
    WaveSetLogic deep(c);
    deep.down2();
    deep.down2();
    deep.down2();
    deep.down2();
    deep.down2();
    deep.down2();
    deep.down2();
    deep.down2();
    EXPECT_EQ(deep.offset(), 88);  // rows 89..100, the base row 100 last
    deep.click(11, 1, 1);
    EXPECT_EQ(c.OutWaveSel[1][100], 1);
}

}  // namespace
}  // namespace morv::app
