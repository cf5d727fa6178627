// The element-simulation dialog's logic without widgets: loading a row, option codes out of
// range, the range that follows the targets, and the order of the input checks.
#include <gtest/gtest.h>

#include "calibration/windows/karvel_form.h"

#include <limits>

#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::calibration {
namespace {

using F = Karvel2Form;

layers::KarvelInput Row12() {
    layers::KarvelInput in;
    in.row = 12;
    in.col = 31;
    in.Bp = "3.2";
    in.Bu = "0.1";
    in.ThetaS = "28.0";
    in.Phi = "38.0";
    in.R5 = "0.300";
    in.R20 = "0.200";
    in.EditR5 = 0.3f;
    in.EditR20 = 0.2f;
    in.Go = "9000.00";
    in.SigV = "7.5";
    in.IPHI = 1;
    in.NSUB = 1;
    in.ILIQ = 2;
    in.GAMLIQ = 0.0f;
    return in;
}

TEST(Karvel2Form, LoadsTheRowWithTheRangeAroundTheTargets) {
    F f;
    f.load(Row12());
    EXPECT_EQ(f.box[F::TxtSimTitle], "No.12 Layer Data for KARVEL-2");
    EXPECT_EQ(f.box[F::TxtBp], "3.2");
    EXPECT_EQ(f.box[F::TxtKappa], "0.06");
    // D = 0.1: AmpMax = 0.3 + 0.02, AmpMini = 0.2 - 0.02.
    EXPECT_EQ(f.box[F::TxtAmpMax], "0.3200");
    EXPECT_EQ(f.box[F::TxtAmpMini], "0.1800");
    EXPECT_EQ(f.box[F::txtTauinc], "-10.");
    EXPECT_EQ(f.IPHI, 1);
    EXPECT_EQ(f.ILIQ, 2);
    // Initial liquefaction hides the strain box; a stored criterion of 0 shows "0".
    EXPECT_FALSE(f.strainBoxShown);
    EXPECT_EQ(f.box[F::txtGAMLIQ], "0");
    // Choosing the strain criterion shows the box with the usual 3.75 %.
    f.chooseILIQ(1);
    EXPECT_TRUE(f.strainBoxShown);
    EXPECT_EQ(f.box[F::txtGAMLIQ], "3.75");
    EXPECT_FLOAT_EQ(f.GAMLIQ, 3.75f);
}

TEST(Karvel2Form, OptionCodesOutOfRangeTakeTheDefaults) {
    struct Case {
        std::int16_t IPHI, NSUB, ILIQ;
        std::int16_t wantIPHI, wantNSUB, wantILIQ;
    } cases[] = {
        {1, 0, 2, 1, 0, 2},     // in range: kept
        {2, 5, 3, 0, 1, 1},     // beyond: IPHI 0, NSUB 1 (undrained), ILIQ 1 (strain given)
        {-1, -1, -4, 0, 1, 1},  // negative likewise
    };
    for (const Case& c : cases) {
        layers::KarvelInput in = Row12();
        in.IPHI = c.IPHI;
        in.NSUB = c.NSUB;
        in.ILIQ = c.ILIQ;
        F f;
        f.load(in);
        EXPECT_EQ(f.IPHI, c.wantIPHI);
        EXPECT_EQ(f.NSUB, c.wantNSUB);
        EXPECT_EQ(f.ILIQ, c.wantILIQ);
        EXPECT_EQ(f.strainBoxShown, c.wantILIQ == 1);
        EXPECT_EQ(f.adopted().ILIQ, c.wantILIQ);
    }
}

TEST(Karvel2Form, LeavingATargetBoxMovesTheRangeWhenTheTargetChanged) {
    F f;
    f.load(Row12());
    TargetRatios t;  // 0 and 0: the first leaving always updates
    f.box[F::TxtR05] = "0.4";
    f.leftTargetBox(F::TxtR05, t);
    // D = 0.4 - 0.2 = 0.2 (single): 0.4 + 0.04 and 0.2 - 0.04, as doubles of the singles.
    EXPECT_FLOAT_EQ(t.R05, 0.4f);
    EXPECT_FLOAT_EQ(t.R20, 0.2f);
    EXPECT_NEAR(text::leadingNumber(f.box[F::TxtAmpMax]), 0.44, 1e-7);
    EXPECT_NEAR(text::leadingNumber(f.box[F::TxtAmpMini]), 0.16, 1e-7);
    // The same number again changes nothing.
    f.box[F::TxtAmpMax] = "0.5";
    f.leftTargetBox(F::TxtR05, t);
    EXPECT_EQ(f.box[F::TxtAmpMax], "0.5");
}

TEST(Karvel2Form, ChecksInTheirOrder) {
    struct Case {
        const char* what;
        F::Box box;
        const char* text;
        const char* message;
        F::Box focus;
    } cases[] = {
        {"Bp 0", F::TxtBp, "0", "Bp値が0もしくは負の値です", F::TxtBp},
        {"AmpMax -1", F::TxtAmpMax, "-1", "最大振幅比の値が0もしくは負の値です", F::TxtAmpMax},
        {"AmpMini empty", F::TxtAmpMini, "", "最小振幅比の値が0もしくは負の値です", F::TxtAmpMini},
        {"NEND beyond 16 bits", F::txtNEND, "40000", "繰り返し数（半）の値が大きすぎます", F::txtNEND},
        // Then what the simulation cannot compute, with the focus on the box at fault.
        {"no ratio step", F::txtTauinc, "0", "応力比増分には -1 以下、-100 より大きい値を入力してください", F::txtTauinc},
        {"100 ratio steps", F::txtTauinc, "-100", "応力比増分には -1 以下、-100 より大きい値を入力してください", F::txtTauinc},
        {"no level", F::txtTauinc, "0.5", "応力比増分には -1 以下、-100 より大きい値を入力してください", F::txtTauinc},
        {"1001 half cycles", F::txtNEND, "1001", "繰り返し数（半）が多すぎます（1000以下）", F::txtNEND},
        {"sigma_v' 0", F::txtSigv, "0", "有効上載圧が0もしくは負の値です", F::txtSigv},
        {"Go negative", F::TxtG0, "-9000", "せん断弾性係数Goが0もしくは負の値です", F::TxtG0},
        {"phi empty", F::TxtFai, "", "内部摩擦角が0もしくは負の値です", F::TxtFai},
        {"kappa beyond single", F::TxtKappa, "1e39", "数値が大きすぎる入力値があります", F::TxtKappa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F f;
        f.load(Row12());
        f.box[c.box] = c.text;
        f.box[F::TxtR05] = "0.5";
        TargetRatios t;
        const F::Prepared p = f.prepare(t);
        EXPECT_FALSE(p.inputs);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.focus, c.focus);
        // Bp is refused before the targets are read; the later checks after.
        EXPECT_EQ(t.R05, c.box == F::TxtBp ? 0.0f : 0.5f);
    }
    F f;
    f.load(Row12());
    TargetRatios t;
    const F::Prepared p = f.prepare(t);
    ASSERT_TRUE(p.inputs);
    EXPECT_FLOAT_EQ(p.inputs->pore.Bp, 3.2f);
    EXPECT_FLOAT_EQ(p.inputs->AmpMax, 0.32f);
    EXPECT_FLOAT_EQ(p.inputs->Tauinc, -10.0f);
    EXPECT_EQ(p.inputs->NEND, 200);
    EXPECT_EQ(p.inputs->ILIQ, 2);
}

// A row whose target R5 or R20 is not a finite number (typed beyond single precision into the
// editor and not yet refused by its checks) gives no amplitude range: the range boxes stay
// empty rather than show Inf or NaN, and a computation names the target, with the focus on its
// box, instead of calling the empty range 0 or negative. A range typed beyond single precision
// is named likewise.
TEST(Karvel2Form, TargetsAndRangesThatAreNotFiniteAreNamed) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float R5, R20;
        const char* typedMax;  // typed into TxtAmpMax after loading, or nothing
        const char* message;
        F::Box focus;
    } cases[] = {
        {"R20 Inf", 0.3f, inf, nullptr, "R20の値が大きすぎます", F::txtR20},
        {"R20 -Inf", 0.3f, -inf, nullptr, "R20の値が大きすぎます", F::txtR20},
        {"R20 NaN", 0.3f, nan, nullptr, "R20の値が数値ではありません", F::txtR20},
        {"R5 Inf", inf, 0.2f, nullptr, "R5の値が大きすぎます", F::TxtR05},
        {"both Inf", inf, inf, nullptr, "R5の値が大きすぎます", F::TxtR05},
        {"AmpMax typed beyond single precision", 0.3f, 0.2f, "-1e39", "最大振幅比の値が大きすぎます", F::TxtAmpMax},
        {"AmpMax typed as Inf", 0.3f, 0.2f, "Inf", "最大振幅比の値が大きすぎます", F::TxtAmpMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layers::KarvelInput in = Row12();
        in.EditR5 = c.R5;
        in.EditR20 = c.R20;
        in.R5 = text::formatSingle(c.R5, "0.000");
        in.R20 = text::formatSingle(c.R20, "0.000");
        F f;
        f.load(in);
        for (F::Box b : {F::TxtAmpMax, F::TxtAmpMini}) {
            EXPECT_EQ(f.box[b].find("Inf"), std::string::npos) << f.box[b];
            EXPECT_EQ(f.box[b].find("NaN"), std::string::npos) << f.box[b];
        }
        if (c.typedMax) f.box[F::TxtAmpMax] = c.typedMax;
        TargetRatios t;
        const F::Prepared p = f.prepare(t);
        EXPECT_FALSE(p.inputs);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.focus, c.focus);
    }
}

}  // namespace
}  // namespace morv::calibration
