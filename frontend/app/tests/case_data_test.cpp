// Start values and new-analysis reset of the case.
#include "app/case_data.h"

#include <gtest/gtest.h>

namespace morv::app {
namespace {

TEST(CaseData, StartValuesProposeClayOverSand) {
    const CaseData c = CaseData::startValues();
    EXPECT_EQ(c.TITLE, "MORVENTA analysis data");
    EXPECT_EQ(c.NL, 2);
    EXPECT_EQ(c.NLW, 1);
    EXPECT_EQ(c.Wlay, 2);
    EXPECT_EQ(c.IRNM, 1);
    EXPECT_EQ(c.IRVMAX, 1);
    EXPECT_EQ(c.ISTP, 1);
    EXPECT_EQ(c.INDELA, 1);
    EXPECT_EQ(c.IDAMP, 2);
    EXPECT_EQ(c.NREV, 40);
    EXPECT_FLOAT_EQ(c.ACG, 9.81f);
    EXPECT_FLOAT_EQ(c.RHOW, 1.0f);
    EXPECT_FLOAT_EQ(c.BETA, 0.00095f);
    EXPECT_EQ(c.KIND, 1);
    EXPECT_EQ(c.StepState, "00000");
    EXPECT_EQ(c.LayIFGEF[1], 1);
    EXPECT_EQ(c.LayIFGEF[2], 0);
    for (int i = 0; i <= 100; ++i) {
        SCOPED_TRACE(i);
        const bool row = i >= 1;
        EXPECT_EQ(c.LayCB[i], row ? 2.17f : 0.0f);
        EXPECT_EQ(c.LayCC[i], row ? 0.4f : 0.0f);
        EXPECT_EQ(c.LayRFType[i], row ? 1 : 0);
        EXPECT_EQ(c.LaySimNSUB[i], row ? 1 : 0);
        EXPECT_EQ(c.LaySimILIQ[i], row ? 1 : 0);
        EXPECT_EQ(c.LaySimGAMLIQ[i], row ? 3.75f : 0.0f);
        EXPECT_EQ(c.LayThick[i], 0.0f);
        EXPECT_EQ(c.LayG0[i], 0.0f);
        EXPECT_EQ(c.LayBelowWater[i], 0);
        if (i > 2) {
            EXPECT_EQ(c.LayIFGEF[i], 0);
        }
    }
    EXPECT_FALSE(c.checkCounts().has_value());
}

TEST(CaseData, ResetMarksEveryLayerClayAndKeepsFoldersAndPaths) {
    CaseData c = CaseData::startValues();
    c.DataFolder = "/data/";
    c.EngineFolder = "/work/";
    c.WorkFolder = "/work/";
    c.CasePath = "/data/a.dat";
    c.CaseName = "a";
    c.WavePath = "/data/w.txt";
    c.WaveFolder = "/data/";
    c.LDTTL = "w.txt";
    c.NL = 40;
    c.NLW = 10;
    c.LayThick[40] = 2.5f;
    c.LayPhi[100] = 30;
    c.LaySimIPHI[7] = 1;
    c.LaySimNSUB[7] = 0;
    c.LaySimGAMLIQ[7] = 5;
    c.OutWaveSel[3][12] = 1;
    c.OutWaveSel[0][12] = 1;  // kind 0 is not a kind the reset touches
    c.TITLE = "x";
    c.StepState = "11111";
    c.resetForNewAnalysis();

    EXPECT_EQ(c.TITLE, "");
    EXPECT_EQ(c.NL, 2);
    EXPECT_EQ(c.NLW, 1);
    EXPECT_EQ(c.Wlay, 2);
    EXPECT_EQ(c.StepState, "00000");
    EXPECT_EQ(c.WaveFolder, "");
    EXPECT_EQ(c.LDTTL, "");
    EXPECT_EQ(c.DataFolder, "/data/");
    EXPECT_EQ(c.EngineFolder, "/work/");
    EXPECT_EQ(c.WorkFolder, "/work/");
    EXPECT_EQ(c.CasePath, "/data/a.dat");
    EXPECT_EQ(c.CaseName, "a");
    EXPECT_EQ(c.WavePath, "/data/w.txt");
    for (int i = 1; i <= 100; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.LayIFGEF[i], 1);
        EXPECT_EQ(c.LaySimIPHI[i], 0);
        EXPECT_EQ(c.LaySimNSUB[i], 1);
        EXPECT_EQ(c.LaySimILIQ[i], 1);
        EXPECT_EQ(c.LaySimGAMLIQ[i], 3.75f);
        EXPECT_EQ(c.LayCB[i], 2.17f);
        EXPECT_EQ(c.LayCC[i], 0.4f);
        EXPECT_EQ(c.LayThick[i], 0.0f);
        EXPECT_EQ(c.LayPhi[i], 0.0f);
    }
    EXPECT_EQ(c.OutWaveSel[3][12], 0);
    EXPECT_EQ(c.OutWaveSel[0][12], 1);
    // Row 0 stays the ground surface.
    EXPECT_EQ(c.LayIFGEF[0], 0);
    EXPECT_EQ(c.LayCB[0], 0.0f);
}

TEST(CaseData, CopiesCompareEqualAndDifferOnAnyRow) {
    const CaseData a = CaseData::startValues();
    CaseData b = a;
    EXPECT_EQ(a, b);
    b.LayROSTRN[100] = 1;
    EXPECT_NE(a, b);
}

TEST(CaseData, CountChecksNameTheFirstBadCount) {
    struct Case { int NL, NLW, NDATA; const char* steps; const char* fragment; };
    const Case cases[] = {
        {0, 0, 0, "00000", "NL = 0"},
        {100, 0, 0, "00000", "NL = 100"},
        {5, 6, 0, "00000", "NLW = 6"},
        {5, -1, 0, "00000", "NLW = -1"},
        {5, 5, 65537, "00000", "NDATA = 65537"},
        {5, 5, -1, "00000", "NDATA = -1"},
        {5, 5, 0, "0000", "0000"},
        {5, 5, 0, "00200", "00200"},
    };
    for (const Case& k : cases) {
        CaseData c = CaseData::startValues();
        c.NL = static_cast<std::int16_t>(k.NL);
        c.NLW = static_cast<std::int16_t>(k.NLW);
        c.NDATA = k.NDATA;
        c.StepState = k.steps;
        auto msg = c.checkCounts();
        ASSERT_TRUE(msg.has_value()) << k.fragment;
        EXPECT_NE(msg->find(k.fragment), std::string::npos) << *msg;
    }
    CaseData ok = CaseData::startValues();
    ok.NL = 99;
    ok.NLW = 99;
    ok.NDATA = 65536;
    EXPECT_FALSE(ok.checkCounts().has_value());
}

}  // namespace
}  // namespace morv::app
