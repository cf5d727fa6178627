// case_data.cpp - start values, new-analysis reset and count checks of the case.
#include "app/case_data.h"

#include "text/cp932.h"

namespace morv::app {

// Row 0 stays 0 everywhere, and the loop fills the element-simulation and coefficient defaults for
// every row 1..100. The counts NL 2, NLW 1 and Wlay 2 satisfy Wlay = NL - NLW + 1 (2 - 1 + 1 = 2).
CaseData CaseData::startValues() {
    CaseData c;
    c.TITLE = "MORVENTA analysis data";
    c.IRCAL = 0;
    c.IPHI = 0;
    c.IRNM = 1;
    c.IRVMAX = 1;
    c.ISTP = 1;
    c.KUBC = 0;
    c.INDELA = 1;
    c.IDAMP = 2;
    c.NL = 2;
    // A fresh program proposes a clay layer over a sand layer.
    c.LayIFGEF[1] = 1;
    c.LayIFGEF[2] = 0;
    c.Wlay = 2;
    c.NLW = 1;
    c.NREV = 40;
    c.ACG = 9.81f;
    c.RHOW = 1.0f;
    c.ALPHA = 0;
    c.BETA = 0.00095f;
    c.KIND = 1;
    c.StepState = "00000";
    for (int i = 1; i <= 100; ++i) {
        c.LaySimNSUB[i] = 1;
        c.LaySimILIQ[i] = 1;
        c.LaySimGAMLIQ[i] = 3.75f;
        c.LayCB[i] = 2.17f;
        c.LayCC[i] = 0.4f;
        c.LayRFType[i] = 1;
    }
    return c;
}

void CaseData::resetForNewAnalysis() {
    // NL := 99 first, so that the row loops cover rows 1..100.
    NL = 99;
    TITLE.clear();
    IRCAL = 0;
    IPHI = 0;
    IRNM = 1;
    IRVMAX = 1;
    NPRC = 0;
    NPRM = 0;
    ISTP = 1;
    KUBC = 0;
    INDELA = 1;
    IDAMP = 2;
    for (int i = 1; i <= NL + 1; ++i) {
        // Zeroes the 25 real arrays. LayCB and LayCC are not in this list because they take their
        // nonzero defaults below.
        for (RealRows* a :
             {&LayDepth, &LayThick,  &LayMidDepth, &LayGamma,    &LaySigV, &LaySigM, &LayVs,
              &LayG0,    &LayN,      &LayFc,       &LayD50,      &LayMv,   &LayPerm, &LayRefStrain,
              &LayTauF,  &LayPhi,    &LayThetaS,   &LayR20,      &LayR5,   &LayBp,   &LayBu,
              &LayCA,    &LayROBETA, &LayROSTRN,   &LaySimGAMLIQ})
            (*a)[i] = 0;
        LayCB[i] = 2.17f;
        LayCC[i] = 0.4f;
        LayIFGST[i] = 0;
        // Unlike startValues, every row becomes clay here, including rows 1 and 2.
        LayIFGEF[i] = 1;
        LayBelowWater[i] = 0;
        LayG0Mode[i] = 0;
        LayRFType[i] = 1;
        // Only kinds 1..6 are cleared, so kind 0 keeps whatever it holds.
        for (int k = 1; k <= 6; ++k) OutWaveSel[k][i] = 0;
    }
    NREV = 40;
    ACG = 9.81f;
    RHOW = 1.0f;
    MS = 0;
    ALPHA = 0;
    BETA = 0.00095f;
    WaveFolder.clear();
    LDTTL.clear();
    FORMT.clear();
    KIND = 1;
    IFGPRT = 0;
    IWDIV = 0;
    NDATA = 0;
    DT = 0;
    TEND = 0;
    PMUL = 0;
    PMAX = 0;
    NSKP = 0;
    StepState = "00000";
    for (int j = 1; j <= NL + 1; ++j) {
        LaySimIPHI[j] = 0;
        LaySimNSUB[j] = 1;
        LaySimILIQ[j] = 1;
        LaySimGAMLIQ[j] = 3.75f;
    }
    // This restores the layer counts only after both row loops, keeping Wlay = NL - NLW + 1 (2 - 1
    // + 1 = 2).
    NL = 2;
    NLW = 1;
    Wlay = 2;
}

// NL is checked before NLW because NLW's upper bound is NL. For example, NL = 3 with NLW = 4 fails
// on the second test, and NL = 0 fails on the first.
std::optional<std::string> CaseData::checkLayerCounts() const {
    if (NL < 1 || NL > kMaxLayers)
        return "層数 NL = " + std::to_string(NL) + " は1～99の範囲にありません";
    if (NLW < 0 || NLW > NL)
        return "地下水位以下の層数 NLW = " + std::to_string(NLW) + " は0～" + std::to_string(NL) +
               "（層数）の範囲にありません";
    return std::nullopt;
}

std::optional<std::string> CaseData::checkCounts() const {
    // The layer counts go first, so their message wins when several counts are wrong.
    if (auto bad = checkLayerCounts()) return bad;
    if (NDATA < 0 || NDATA > kMaxWaveValues)
        return "入力波形のデータ数 NDATA = " + std::to_string(NDATA) +
               " は0～65536の範囲にありません";
    // "01101" passes, while "0110" (four characters) or "0a101" (a stray character) fails.
    bool stepsOk = StepState.size() == 5;
    for (char ch : StepState) stepsOk = stepsOk && (ch == '0' || ch == '1');
    if (!stepsOk) return "設定状況の文字列 \"" + StepState + "\" は0と1の5文字ではありません";
    return std::nullopt;
}

// Runs the text through a fresh Cp932Texts in the same call form the writers use, and returns
// whatever refusal that leaves.
std::optional<std::string> CaseTextRefusal(const std::string& text, const char* what) {
    text::Cp932Texts texts;
    texts(text, what);
    return texts.refusal();
}

}  // namespace morv::app
