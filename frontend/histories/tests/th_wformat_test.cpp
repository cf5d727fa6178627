// th_wformat_test.cpp - the page plan editor's rules without its window.
#include <gtest/gtest.h>

#include "histories/th_wformat.h"
#include "text/number_text.h"

namespace morv::histories {
namespace {

using Row = WFormatEditor::Row;

app::CaseData Column(int nl) {
    app::CaseData c;
    c.NL = static_cast<std::int16_t>(nl);
    return c;
}

TEST(PlanEditor, FiveLayersShowSixRowsAndDoNotScroll) {
    const app::CaseData c = Column(5);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.RowAt(i).label, "Layer No." + std::to_string(i + 1));
    EXPECT_EQ(e.RowAt(5).label, "基盤");
    for (int i = 6; i < 12; ++i) EXPECT_FALSE(e.RowAt(i).visible) << i;
    EXPECT_TRUE(e.BaseNoteVisible());
    e.ScrollRows(1);
    EXPECT_EQ(e.RowOffset, 0);
    // on the base row only acceleration, velocity and (absolute) displacement
    const Row& base = e.RowAt(5);
    EXPECT_TRUE(base.acc && base.vel && base.dis);
    EXPECT_FALSE(base.strs || base.strn || base.pwpr);
}

TEST(PlanEditor, ThirtyLayersScrollToTheBaseRowAndBack) {
    const app::CaseData c = Column(30);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    EXPECT_FALSE(e.BaseNoteVisible());
    e.ScrollRows(12);
    e.ScrollRows(12);  // held at 31 - 12 = 19: layers 20 to 30 and the base
    EXPECT_EQ(e.RowOffset, 19);
    EXPECT_EQ(e.RowAt(0).label, "Layer No.20");
    EXPECT_EQ(e.RowAt(11).label, "基盤");
    EXPECT_TRUE(e.BaseNoteVisible());
    e.ScrollRows(1);
    EXPECT_EQ(e.RowOffset, 19);
    e.ScrollRows(-12);
    EXPECT_EQ(e.RowAt(0).label, "Layer No.8");
    EXPECT_EQ(e.RowAt(11).label, "Layer No.19");
    e.ScrollRows(-12);
    EXPECT_EQ(e.RowOffset, 0);
}

TEST(PlanEditor, PorePressureRatioOnlyOnTargetLayers) {
    // Layers 1-2 above the water table, 3 sand, 4 clay below it.
    app::CaseData c = Column(4);
    c.ISTP = 1;
    c.LayBelowWater[3] = c.LayBelowWater[4] = 1;
    c.LayIFGEF[4] = 1;
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    const bool expected[5] = {false, false, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e.RowAt(i).pwpr, expected[i]) << i;
    c.ISTP = 0;  // a total-stress analysis offers it nowhere
    e.ShowLayerRows();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(e.RowAt(i).pwpr) << i;
}

TEST(PlanEditor, APageShownForTheFirstTime) {
    const app::CaseData c = Column(5);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    ASSERT_TRUE(e.StorePages("3"));
    EXPECT_TRUE(e.NextPage());
    EXPECT_EQ(plan.PageWaves[2], 1);
    EXPECT_EQ(plan.PageOrient[2], 1);
    EXPECT_EQ(plan.PageTitle[2], "時刻歴波形 #2");
    EXPECT_EQ(e.FrameCaption(), "2枚目の波形情報");
    EXPECT_EQ(e.BeforeCaption(), "1枚目の波形情報");
    EXPECT_EQ(e.NextCaption(), "3枚目の波形情報");
    EXPECT_TRUE(e.NextPage());
    EXPECT_FALSE(e.NextVisible());
    EXPECT_FALSE(e.NextPage());
    EXPECT_TRUE(e.PreviousPage());
    EXPECT_TRUE(e.PreviousPage());
    EXPECT_FALSE(e.BeforeVisible());
    EXPECT_FALSE(e.PreviousPage());
}

TEST(PlanEditor, ChannelButtonsFillTheSlotsFromTheTop) {
    const app::CaseData c = Column(5);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    ASSERT_TRUE(e.StoreWaves("3"));
    e.AssignChannel(2, 1);  // ACC of layer 3
    e.AssignChannel(5, 3);  // DIS of the base
    e.AssignChannel(0, 8);  // VEL of layer 1, into the last slot, which stays current
    EXPECT_EQ(plan.PageChannel[1][1], 31);
    EXPECT_EQ(plan.PageChannel[1][2], 63);
    EXPECT_EQ(plan.PageChannel[1][3], 18);
    EXPECT_EQ(e.PlanSlot, 3);
    EXPECT_EQ(e.SlotText(1), "Layer No.3  ACC.");
    EXPECT_EQ(e.SlotText(2), "Layer No.6  DIS.");
    EXPECT_EQ(e.SlotText(3), "Layer No.1  VEL.");
    e.AssignChannel(5, 4);  // the base row offers no shear stress
    EXPECT_EQ(plan.PageChannel[1][3], 18);
    EXPECT_TRUE(e.DeleteEnabled());
    e.DeleteSlot();
    EXPECT_EQ(e.SlotText(3), "----empty----");
    EXPECT_EQ(plan.PageChannel[1][3], 0);
    e.SlotUp();
    EXPECT_EQ(e.SlotText(3), "---empty---");
    EXPECT_EQ(e.MarkedSlot, 2);
    // Delete in the slot list empties the slot and moves down
    e.SlotDelete();
    EXPECT_EQ(plan.PageChannel[1][2], 0);
    EXPECT_EQ(e.MarkedSlot, 3);
    EXPECT_FALSE(e.DeleteEnabled());
    e.SlotDown();
    EXPECT_EQ(e.MarkedSlot, 3);  // not beyond the page's last slot
}

TEST(PlanEditor, FewerHistoriesEmptyTheSlotsBeyond) {
    const app::CaseData c = Column(10);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    ASSERT_TRUE(e.StoreWaves("6"));
    for (int s = 1; s <= 6; ++s) e.AssignChannel(s - 1, 1);
    ASSERT_TRUE(e.StoreWaves("4"));
    EXPECT_EQ(plan.PageChannel[1][5], 0);
    EXPECT_EQ(plan.PageChannel[1][6], 0);
    EXPECT_EQ(e.SlotText(5), "");
    ASSERT_TRUE(e.StoreWaves("6"));
    EXPECT_EQ(e.SlotText(5), "---empty---");
    EXPECT_EQ(e.SlotText(4), "Layer No.4  ACC.");
}

TEST(PlanEditor, CountsOutsideTheirRangeAreRefused) {
    const app::CaseData c = Column(5);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    ASSERT_TRUE(e.StoreWaves("5"));
    // beyond the range, and texts that are no number at all (read as 0 they showed 1)
    for (const char* text : {"25", "20.6", "-1", "1e9", "inf", "nan", ".", "-", ""}) {
        EXPECT_FALSE(e.StoreWaves(text)) << text;
        EXPECT_EQ(plan.PageWaves[1], 5) << text;
        EXPECT_EQ(e.Refusal(), kWavesRefused) << text;
    }
    EXPECT_TRUE(e.StoreWaves(" 1 2 "));  // blanks are ignored
    EXPECT_EQ(plan.PageWaves[1], 12);
    EXPECT_TRUE(e.StoreWaves("１１"));  // full-width digits as an input method types them
    EXPECT_EQ(plan.PageWaves[1], 11);
    EXPECT_TRUE(e.StoreWaves(".5e1"));
    EXPECT_EQ(plan.PageWaves[1], 5);
    EXPECT_TRUE(e.StoreWaves("2.5"));  // to the even neighbour
    EXPECT_EQ(plan.PageWaves[1], 2);
    EXPECT_TRUE(e.StoreWaves("0"));  // a count of 0 becomes 1
    EXPECT_EQ(plan.PageWaves[1], 1);
    for (const char* text : {"0", "101", "abc", "-3", "1e10"}) {
        EXPECT_FALSE(e.StorePages(text)) << text;
        EXPECT_EQ(plan.PageCount, 1) << text;
    }
    EXPECT_TRUE(e.StorePages("100"));
    // lengths and scales: negative or beyond the single range are refused, 0 means automatic
    EXPECT_FALSE(e.StoreLength("-2"));
    EXPECT_FALSE(e.StoreLength("1e40"));
    EXPECT_TRUE(e.StoreLength("12.5s"));
    EXPECT_EQ(plan.PageLength[1], 12.5f);
    EXPECT_FALSE(e.StoreScale("-1"));
    EXPECT_TRUE(e.StoreScale("0"));
    // a scale the panels cannot draw: five times it or 1000 over it beyond single precision
    // (a positive number too small for single precision included); the ends that can be drawn
    for (const char* text : {"7e37", "2e38", "3.5e38", "1e-36", "1e-40", "1e-46"}) {
        EXPECT_FALSE(e.StoreScale(text)) << text;
        EXPECT_EQ(plan.PageScale[1][1], 0.0f) << text;
    }
    for (const char* text : {"6.8e37", "3e-36", "-0"}) {
        EXPECT_TRUE(e.StoreScale(text)) << text;
        EXPECT_EQ(plan.PageScale[1][1], static_cast<float>(text::leadingNumber(text))) << text;
    }
}

// A page's time length spans at most a hundred records of the run: a run of 4096 steps of
// 0.005 s (20.48 s) carries a page of 2048 s, and a longer one is refused with that length in
// the message (the viewer would show the whole record in its place). Without a run there is no
// record to measure a page by.
TEST(PlanEditor, APageLongerThanAHundredRecordsIsRefused) {
    app::CaseData c = Column(5);
    c.NDATA = 4096;
    c.DT = 0.005f;
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    for (const char* text : {"2048", "40.96", "1e-3", "0"}) {
        EXPECT_TRUE(e.StoreLength(text)) << text;
        EXPECT_EQ(plan.PageLength[1], static_cast<float>(text::leadingNumber(text))) << text;
    }
    ASSERT_TRUE(e.StoreLength("30"));
    for (const char* text : {"2048.01", "1e7", "1e39", "-1"}) {
        EXPECT_FALSE(e.StoreLength(text)) << text;
        EXPECT_EQ(e.Refusal(), "波形長さには0以上2048秒以下の数値を指定してください。") << text;
        EXPECT_EQ(plan.PageLength[1], 30.0f) << text;
        EXPECT_EQ(e.LengthText(), text) << "the refused text stays in its box";
    }
    EXPECT_TRUE(e.StoreLength("31"));
    EXPECT_EQ(e.LengthText(), "31");
    app::CaseData noRun = Column(5);
    WFormatEditor without(noRun, plan);
    without.ShowPage();
    EXPECT_TRUE(without.StoreLength("1e7"));
    EXPECT_FALSE(without.StoreLength("-1"));
    EXPECT_EQ(without.Refusal(), "波形長さには0以上の数値を指定してください。");
}

TEST(PlanEditor, OneScaleForAllSlots) {
    const app::CaseData c = Column(5);
    report::WavePagePlan plan;
    WFormatEditor e(c, plan);
    e.ShowPage();
    ASSERT_TRUE(e.StoreWaves("4"));
    e.SetUnify(true);
    ASSERT_TRUE(e.StoreScale("50"));
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(plan.PageScale[1][static_cast<std::size_t>(s)], 50.0f) << s;
    EXPECT_EQ(plan.PageScale[1][5], 0.0f);
    e.SetUnify(false);
    e.SelectSlot(2);
    ASSERT_TRUE(e.StoreScale("7"));
    EXPECT_EQ(plan.PageScale[1][2], 7.0f);
    EXPECT_EQ(plan.PageScale[1][3], 50.0f);
    EXPECT_EQ(e.ScaleText(), "7");
    e.StoreTitle("");
    EXPECT_EQ(plan.PageTitle[1], " ");
}

TEST(PlanEditor, StaleChannelsAreClearedWhenShown) {
    // A plan left from a case of 30 layers, used with 10: rows above 11 read as empty.
    const app::CaseData c = Column(10);
    report::WavePagePlan plan;
    plan.PageCount = 1;
    plan.PageWaves[1] = 2;
    plan.PageChannel[1][1] = 251;
    plan.PageChannel[1][2] = 111;
    WFormatEditor e(c, plan);
    e.ShowPage();
    EXPECT_EQ(plan.PageChannel[1][1], 0);
    EXPECT_EQ(e.SlotText(1), "---empty---");
    EXPECT_EQ(e.SlotText(2), "Layer No.11  ACC.");
}

}  // namespace
}  // namespace morv::histories
