// soilin_test.cpp - the soil layer set-up: copy and default rules, initial stresses, strengths
// and moduli, the soil-constant table, the soil records of the result files and refused input.
//
// Expected numbers are hand calculations written next to them (a calculator did the powers and
// the trigonometry); they are never read back from the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "records/run_end.h"
#include "band.h"
#include "soilin.h"

namespace morv {
namespace {

using rec::RecordingBinaryUnit;
using rec::RecordingPrinter;

// Relative tolerance of hand-calculated values (the decimals written below carry ~16 digits).
constexpr double kRel = 1e-12;
#define EXPECT_REL(actual, expected) EXPECT_NEAR((actual), (expected), std::abs(expected) * kRel + 1e-300)

struct Outputs {
    RecordingPrinter listing, text, maxima;
    RecordingBinaryUnit tim;
    SoilUnits units() { return SoilUnits{listing, text, tim, maxima}; }
    bool empty() const {
        return listing.calls.empty() && text.calls.empty() && maxima.calls.empty() && tim.records.empty();
    }
};

std::string str(const rec::Value& v) { return std::get<std::string>(v); }
double dbl(const rec::Value& v) { return std::get<double>(v); }

// ---------------------------------------------------------------------------------------------
// Column layout of an echo-row record: the FORMAT the row hands to the listing consists of 1X,
// nX, Aw, F14.3 and 1PG14.5 descriptors. The layout places every item at its columns.
struct Placed {
    int column;       // first column, 1-based
    int width;
    char kind;        // 'A', 'F' or 'G'
    rec::Value item;
};
struct EchoLayout {
    std::vector<Placed> items;
    int width = 0;
};

EchoLayout layoutOf(const RecordingPrinter::Call& call) {
    std::string f = call.format;
    EXPECT_EQ(f.front(), '(');
    EXPECT_EQ(f.back(), ')');
    f = f.substr(1, f.size() - 2);
    EchoLayout out;
    int col = 1;
    std::size_t next = 0;
    std::stringstream ss(f);
    std::string tok;
    while (std::getline(ss, tok, ',')) {
        if (tok.back() == 'X') {
            col += std::stoi(tok.substr(0, tok.size() - 1));
        } else if (tok[0] == 'A') {
            const int w = std::stoi(tok.substr(1));
            out.items.push_back({col, w, 'A', call.items.at(next++)});
            col += w;
        } else if (tok == "F14.3") {
            out.items.push_back({col, 14, 'F', call.items.at(next++)});
            col += 14;
        } else if (tok == "1PG14.5") {
            out.items.push_back({col, 14, 'G', call.items.at(next++)});
            col += 14;
        } else {
            ADD_FAILURE() << "unexpected descriptor " << tok << " in " << call.format;
        }
    }
    EXPECT_EQ(next, call.items.size()) << call.format;
    out.width = col - 1;
    return out;
}

// What an echo row shows in the field of page position p (0-based): the kind and value, or
// nothing when the field is blank. Checks that blank text really is blank.
struct Field {
    char kind;
    double value;
};
std::optional<Field> fieldAt(const EchoLayout& lay, int p) {
    const int valueColumn = 17 + 15 * p + 1;  // the field starts with one blank
    for (const Placed& pl : lay.items) {
        if (pl.kind != 'A' && pl.column == valueColumn) return Field{pl.kind, dbl(pl.item)};
        if (pl.kind == 'A' && pl.column > 16 && pl.column <= valueColumn && pl.column + pl.width > valueColumn) {
            EXPECT_EQ(str(pl.item), std::string(static_cast<std::size_t>(pl.width), ' '));
        }
    }
    return std::nullopt;
}

std::string labelOf(const EchoLayout& lay) {
    EXPECT_EQ(lay.items.at(0).column, 2);
    EXPECT_EQ(lay.items.at(0).width, 15);
    return str(lay.items.at(0).item);
}

bool isEchoRow(const RecordingPrinter::Call& c) { return c.format.rfind("(1X,A15", 0) == 0; }

// ---------------------------------------------------------------------------------------------
// ECHOROW on its own: the mode digits choose the edit descriptor, the source array and blanks.
TEST(EchoRow, FieldsFollowTheModeDigits) {
    // Five layers; layers 1-2 above the water table (NDRY = 2); layer 4 is clay.
    Vec1<int> IFGEF(5);
    IFGEF(4) = 1;
    Vec1<double> perLayer(5), perSat(3);
    const double lv[] = {1.5, 0.0, -2.25, 4.0, 0.0};
    for (int i = 1; i <= 5; ++i) perLayer(static_cast<std::size_t>(i)) = lv[i - 1];
    perSat(1) = 7.0;   // layer 3
    perSat(2) = 8.0;   // layer 4 (clay: never shown)
    perSat(3) = 0.0;   // layer 5

    struct Case {
        int mode;
        bool sat;
        int I1, I2;
        std::vector<std::optional<Field>> expected;  // one per layer I1..I2
    };
    const std::vector<Case> cases = {
        {2, false, 1, 5, {Field{'F', 1.5}, Field{'F', 0.0}, Field{'F', -2.25}, Field{'F', 4.0}, Field{'F', 0.0}}},
        {0, false, 1, 5, {Field{'G', 1.5}, Field{'G', 0.0}, Field{'G', -2.25}, Field{'G', 4.0}, Field{'G', 0.0}}},
        {100, false, 1, 5, {Field{'G', 1.5}, std::nullopt, Field{'G', -2.25}, Field{'G', 4.0}, std::nullopt}},
        {102, false, 2, 4, {std::nullopt, Field{'F', -2.25}, Field{'F', 4.0}}},
        {10, true, 1, 5, {std::nullopt, std::nullopt, Field{'G', 7.0}, std::nullopt, Field{'G', 0.0}}},
        {12, true, 3, 5, {Field{'F', 7.0}, std::nullopt, Field{'F', 0.0}}},
        {110, true, 1, 5, {std::nullopt, std::nullopt, Field{'G', 7.0}, std::nullopt, std::nullopt}},
        {10, true, 1, 1, {std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " layers " + std::to_string(c.I1) + ".." + std::to_string(c.I2));
        RecordingPrinter out;
        ECHOROW(out, c.mode, "Label          ", c.sat ? perSat : perLayer, c.I1, c.I2, 2, IFGEF);
        ASSERT_EQ(out.calls.size(), 1u);
        const EchoLayout lay = layoutOf(out.calls[0]);
        EXPECT_EQ(lay.width, 137);
        EXPECT_EQ(labelOf(lay), "Label          ");
        for (int i = c.I1; i <= c.I2; ++i) {
            const auto got = fieldAt(lay, i - c.I1);
            const auto& want = c.expected[static_cast<std::size_t>(i - c.I1)];
            ASSERT_EQ(got.has_value(), want.has_value()) << "layer " << i;
            if (want) {
                EXPECT_EQ(got->kind, want->kind) << "layer " << i;
                EXPECT_EQ(got->value, want->value) << "layer " << i;
            }
        }
    }
}

// The exact record of a row with a blank field between two values: the blank stands as 15X,
// the rest of the 137 columns as blank characters.
TEST(EchoRow, RecordOfARowWithAGap) {
    Vec1<int> IFGEF(3);
    Vec1<double> v(3);
    v(1) = 2.0;
    v(3) = 5.0;
    RecordingPrinter out;
    ECHOROW(out, 100, "Cohesion       ", v, 1, 3, 1, IFGEF);
    ASSERT_EQ(out.calls.size(), 1u);
    // 1 + 15 label + 15 + 15 gap + 15 = 61 columns; 137 - 61 = 76 blanks.
    EXPECT_EQ(out.calls[0].format, "(1X,A15,1X,1PG14.5,15X,1X,1PG14.5,A76)");
    ASSERT_EQ(out.calls[0].items.size(), 4u);
    EXPECT_EQ(str(out.calls[0].items[0]), "Cohesion       ");
    EXPECT_EQ(dbl(out.calls[0].items[1]), 2.0);
    EXPECT_EQ(dbl(out.calls[0].items[2]), 5.0);
    EXPECT_EQ(str(out.calls[0].items[3]), std::string(76, ' '));
}

// ---------------------------------------------------------------------------------------------
// Deck A: three layers, effective stress, two saturated layers, elastic base, viscous damping.
// ACG = 10 so the hand calculation stays simple: RHOW = 1/10, surcharge 1 tf/m2 (MS = 1/10).
//
//  layer 1: dry clay, hyperbolic; H 2, unit weight 1.6, c 2, phi 30 (IFGST 1), K0 0.5, n 0.5,
//           CA, CB, CC blank (-> 14000, 2.17f, 0.4f), minimum pressure ratio blank (-> 0.03f).
//  layer 2: saturated sand (J 1), Ramberg-Osgood (Beta 2, Alpha 5); thickness blank (-> 2 from
//           layer 1); unit weight 1.9; c 3 on the card (-> 0, saturated sand); strength 4.0 given
//           (IFGST 0); G0 5000 given (IFGGO 0); CB, CC blank (-> layer 1); n 0.4; ratio 0.05.
//           Card 3: Bp 5, compressibility blank (-> 1.0E-5), phase angle 28, Bu 3, kappa 0.06.
//  layer 3: saturated clay (J 2), LCOPY 2: thickness, unit weight, porosity, CA, CB, CC blank
//           (-> layer 2); c 5; field 4 = -1 (strength and angle of layer 2); card 3 blank
//           (Bp, kappa, phase angle, compressibility of saturated layer 1; Bu 0).
//  base:    unit weight 2.0, shear modulus 40000.
struct DeckA {
    RunState run;
    std::vector<LayerCardValues> cards;
    BaseCardValues base{2.0, 40000.0};

    DeckA() {
        Control& c = run.ctl;
        c.ISTP = 1;
        c.KUBC = 0;
        c.INDELA = 1;
        c.IDAMP = 3;
        c.NL = 3;
        c.NLW = 2;
        c.NREV = 40;
        c.ACG = 10.0;
        c.RHOW = 1.0 / 10.0;
        c.MS = 1.0 / 10.0;
        c.IRVMAX = 5;
        c.NPRC = 10;
        c.DT = 0.01;
        c.NSTEP = 100;
        run.sizeAll();

        LayerCardValues l1;
        l1.IHYS = 1;
        l1.IFGEF = 1;
        l1.IFGST = 1;
        l1.IFGGO = 1;
        l1.THICK = 2.0;
        l1.RHO = 1.6;
        l1.COH = 2.0;
        l1.PHIorTAUF = 30.0;
        l1.CK0 = 0.5;
        l1.POROS = 0.5;
        l1.PERM = 1e-6;
        l1.DAMPC = 0.02;

        LayerCardValues l2;
        l2.IHYS = 2;
        l2.IFGEF = 0;
        l2.IFGST = 0;
        l2.IFGGO = 0;
        l2.RHO = 1.9;
        l2.COH = 3.0;
        l2.PHIorTAUF = 4.0;
        l2.CK0 = 0.5;
        l2.CAorG0 = 5000.0;
        l2.ROBET = 2.0;
        l2.ROALP = 5.0;
        l2.POROS = 0.4;
        l2.PERM = 1e-4;
        l2.SIGMIN = 0.05;
        l2.DAMPC = 0.03;
        l2.card3 = SaturatedCardValues{5.0, 0.0, 28.0, 3.0, 0.06};

        LayerCardValues l3;
        l3.IHYS = 1;
        l3.LCOPY = 2;
        l3.IFGEF = 1;
        l3.IFGST = 1;
        l3.COH = 5.0;
        l3.PHIorTAUF = -1.0;
        l3.CK0 = 0.5;
        l3.PERM = 1e-7;
        l3.card3 = SaturatedCardValues{};

        cards = {l1, l2, l3};
    }
};

// Reference values of deck A (tf/m2 unless stated):
//  layer 1: top 1, bottom 1 + 1.6 x 2 = 4.2, SIGV 2.6; RHOS 0.16 / 0.5 = 0.32;
//           TAUF 2 + 2.6 tan 30 = 3.501110699893027; e 1, mean stress 2/3 x 2.6 = 1.7333;
//           G0 14000 (2.17f - 1)^2 / 2 x 1.7333^0.4f = 11940.503964286057.
//  layer 2: top 4.2 (water table: SVWT 4.2), bottom 4.2 + (1.9 - 1) x 2 = 6.0, SIGV 5.1;
//           RHOS (0.19 - 0.4 x 0.1) / 0.6 = 0.25; PHI atan(4 / 5.1) = 38.10757687751486 deg;
//           e 2/3, mean stress 3.4; CA 5000 / ((2.17f - 2/3)^2 / (5/3) x 3.4^0.4f)
//           = 2260.0422890187283; G0 back to 5000; SIGMIN 0.05 x 5.1 = 0.255.
//  layer 3: top 6.0, bottom 7.8, SIGV 6.9; mean stress 4.6, same e, CA, CB, CC as layer 2:
//           G0 5000 (4.6 / 3.4)^0.4f = 5642.629966753526; TAUF 4.0 and PHI copied.
//  flow nodes: 4.2 (water table), 4.65, 5.1, 5.55, 6.0, 6.45, 6.9, 7.35, 7.8.
TEST(SoilinDeckA, InitialState) {
    DeckA d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);
    const LayerState& L = d.run.lay;
    const SaturatedState& S = d.run.sat;

    // Thickness copied from the layer above (layer 2) and from LCOPY (layer 3).
    EXPECT_EQ(L.THICK(2), 2.0);
    EXPECT_EQ(L.THICK(3), 2.0);
    // Mass densities; layer 3 takes the unit weight 1.9 of layer 2 as given.
    EXPECT_EQ(L.RHO(1), 1.6 / 10.0);
    EXPECT_EQ(L.RHO(3), 1.9 / 10.0);
    EXPECT_EQ(L.POROS(3), 0.4);
    EXPECT_REL(L.RHOS(1), 0.32);
    EXPECT_REL(L.RHOS(2), 0.25);

    EXPECT_REL(L.SIGV(1), 2.6);
    EXPECT_REL(L.SIGV(2), 5.1);
    EXPECT_REL(L.SIGV(3), 6.9);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(L.SIGV0(i), L.SIGV(i));
    EXPECT_REL(L.SIGMIN(1), 0.029999999329447746 * 2.6);
    EXPECT_REL(L.SIGMIN(2), 0.255);
    EXPECT_REL(L.SIGMIN(3), 0.029999999329447746 * 6.9);

    // Cohesion: the saturated sand has none, the saturated clay keeps its own.
    EXPECT_EQ(L.COH(1), 2.0);
    EXPECT_EQ(L.COH(2), 0.0);
    EXPECT_EQ(L.COH(3), 5.0);

    // Strength and friction angle (PHI is a tangent after the set-up).
    EXPECT_REL(L.TAUF(1), 3.501110699893027);
    EXPECT_EQ(L.TAUF(2), 4.0);
    EXPECT_EQ(L.TAUF(3), 4.0);
    EXPECT_REL(L.PHI(1), std::tan(30.0 * std::numbers::pi / 180.0));
    EXPECT_REL(L.PHI(2), 4.0 / 5.1);
    EXPECT_REL(L.PHI(3), 4.0 / 5.1);

    // Moduli.
    EXPECT_EQ(L.CA(1), 14000.0);
    EXPECT_REL(L.G0(1), 11940.503964286057);
    EXPECT_REL(L.CA(2), 2260.0422890187283);
    EXPECT_REL(L.G0(2), 5000.0);
    EXPECT_EQ(L.CA(3), L.CA(2));
    EXPECT_EQ(L.CB(3), L.CB(2));
    EXPECT_EQ(L.CC(3), L.CC(2));
    EXPECT_REL(L.G0(3), 5642.629966753526);

    // Card values kept as read.
    EXPECT_EQ(L.IHYS(2), 2);
    EXPECT_EQ(L.ROBET(2), 2.0);
    EXPECT_EQ(L.ROALP(2), 5.0);
    EXPECT_EQ(L.CK0(1), 0.5);
    EXPECT_EQ(L.PERM(3), 1e-7);
    EXPECT_EQ(L.DAMPC(2), 0.03);
    EXPECT_EQ(L.IFGEF(3), 1);

    // Saturated layers: copies, defaults and the conversions after the listing.
    EXPECT_EQ(S.IWLAY(1), 2);
    EXPECT_EQ(S.IWLAY(2), 3);
    EXPECT_EQ(S.TAUDIR(1), 1.0);
    EXPECT_EQ(S.TAUDIR(2), 1.0);
    EXPECT_EQ(S.BP(1), 5.0);
    EXPECT_EQ(S.BP(2), 5.0);
    EXPECT_EQ(S.VCOMP(1), 1.0e-5);
    EXPECT_EQ(S.VCOMP(2), 1.0e-5);
    EXPECT_REL(S.PHIPT(1), 0.5317094316614788);  // tan 28
    EXPECT_REL(S.PHIPT(2), 0.5317094316614788);
    EXPECT_REL(S.BU(1), 0.05767012687427913);    // 3 / (2 x 5.1^2)
    EXPECT_EQ(S.BU(2), 0.0);
    EXPECT_REL(S.KAPPA(1), 0.306);               // 0.06 x 5.1
    EXPECT_REL(S.KAPPA(2), 0.06 * 6.9);

    const FlowState& F = d.run.flow;
    const double sigvf[] = {4.2, 4.65, 5.1, 5.55, 6.0, 6.45, 6.9, 7.35, 7.8};
    for (std::size_t k = 1; k <= 9; ++k) EXPECT_REL(F.SIGVF(k), sigvf[k - 1]) << "flow node " << k;
    for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(F.POROF(k), 0.4) << "flow element " << k;

    // Densities, surcharge and water as mass densities again after the listing.
    EXPECT_REL(L.RHO(2), 0.19);
    EXPECT_REL(d.run.ctl.MS, 0.1);
    EXPECT_REL(d.run.ctl.RHOW, 0.1);
    EXPECT_EQ(d.run.ctl.NLW, 2);  // effective-stress analysis keeps NLW

    // Scalars for the driver.
    EXPECT_EQ(s.NLWCard, 2);
    EXPECT_EQ(s.IWL, 1);
    EXPECT_REL(s.SVWT, 0.42);                // 4.2 / ACG
    EXPECT_REL(s.WBASE, 89.44271909999159);  // sqrt(40000 x 2.0 / 10)
    EXPECT_REL(s.GBASE, 178.88543819998318);
    EXPECT_EQ(s.NWAVE, 300);
    EXPECT_EQ(s.IRVCNT, 4);
    EXPECT_EQ(s.NPRCNT, 9);
    EXPECT_EQ(s.PHIFAC, 1.6);
    EXPECT_REL(s.DT12, 0.01 / 12.0);
}

// The defaults are single-precision constants widened to double; CA and the compressibility
// are double constants.
TEST(SoilinDeckA, DefaultsAreTheWidenedSinglePrecisionValues) {
    DeckA d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);
    EXPECT_EQ(d.run.lay.CB(1), 2.1700000762939453);
    EXPECT_EQ(d.run.lay.CC(1), 0.4000000059604645);
    EXPECT_EQ(d.run.lay.CA(1), 14000.0);
    EXPECT_EQ(d.run.lay.SIGMIN(1), 0.029999999329447746 * d.run.lay.SIGV(1));
    EXPECT_EQ(d.run.sat.VCOMP(1), 1.0e-5);
    // Layer 2 takes CB and CC of layer 1, not fresh defaults of another precision.
    EXPECT_EQ(d.run.lay.CB(2), 2.1700000762939453);
    EXPECT_EQ(d.run.lay.CC(2), 0.4000000059604645);
}

template <class T>
std::vector<std::byte> bytesOf(std::initializer_list<T> vs) {
    std::vector<std::byte> b;
    for (T v : vs) rec::appendImage(b, v);
    return b;
}

TEST(SoilinDeckA, ResultFileRecords) {
    DeckA d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);

    // "F.20": header NL, NLW, NSTEP, DT (single precision); mid-layer stresses 2.6, 5.1, 6.9.
    ASSERT_EQ(o.text.calls.size(), 2u);
    const auto& h = o.text.calls[0];
    EXPECT_TRUE(h.format.empty());
    ASSERT_EQ(h.items.size(), 4u);
    EXPECT_EQ(std::get<int>(h.items[0]), 3);
    EXPECT_EQ(std::get<int>(h.items[1]), 2);
    EXPECT_EQ(std::get<int>(h.items[2]), 100);
    EXPECT_EQ(std::get<float>(h.items[3]), 0.01f);
    const auto& sv = o.text.calls[1];
    ASSERT_EQ(sv.items.size(), 3u);
    EXPECT_EQ(std::get<float>(sv.items[0]), 2.6f);
    EXPECT_EQ(std::get<float>(sv.items[1]), 5.1f);
    EXPECT_EQ(std::get<float>(sv.items[2]), 6.9f);

    // "MORVENTA.tim": header of 16 bytes, thicknesses, surcharge and mid-layer stresses.
    ASSERT_EQ(o.tim.records.size(), 3u);
    std::vector<std::byte> head = bytesOf<std::int32_t>({3, 2, 100});
    rec::appendImage(head, 0.01f);
    EXPECT_EQ(o.tim.records[0], head);
    EXPECT_EQ(o.tim.records[1], bytesOf<float>({2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(o.tim.records[2], bytesOf<float>({1.0f, 2.6f, 5.1f, 6.9f}));

    // "MORVENTA.max": header, layer records (3a after the saturated ones), base record.
    ASSERT_EQ(o.maxima.calls.size(), 7u);
    const auto& mh = o.maxima.calls[0];
    EXPECT_EQ(mh.format, "(2I10,2E15.8)");
    ASSERT_EQ(mh.items.size(), 4u);
    EXPECT_EQ(std::get<int>(mh.items[0]), 3);
    EXPECT_EQ(std::get<int>(mh.items[1]), 2);
    EXPECT_REL(dbl(mh.items[2]), 0.1);
    EXPECT_EQ(dbl(mh.items[3]), 10.0);

    const char* layerFormat = "(5E15.8,/,2E15.8,I4,3E15.8,/,(5E15.8))";
    const auto& m1 = o.maxima.calls[1];
    EXPECT_EQ(m1.format, layerFormat);
    ASSERT_EQ(m1.items.size(), 16u);
    // THICK, RHO (mass density), POROS, PERM, PHI (degrees); TAUF, G0, IHYS, Beta, Alpha, COH;
    // DAMPC, K0, CA, CB, CC.
    EXPECT_EQ(dbl(m1.items[0]), 2.0);
    EXPECT_EQ(dbl(m1.items[1]), 0.16);
    EXPECT_EQ(dbl(m1.items[2]), 0.5);
    EXPECT_EQ(dbl(m1.items[3]), 1e-6);
    EXPECT_EQ(dbl(m1.items[4]), 30.0);
    EXPECT_REL(dbl(m1.items[5]), 3.501110699893027);
    EXPECT_REL(dbl(m1.items[6]), 11940.503964286057);
    EXPECT_EQ(std::get<int>(m1.items[7]), 1);
    EXPECT_EQ(dbl(m1.items[10]), 2.0);
    EXPECT_EQ(dbl(m1.items[11]), 0.02);
    EXPECT_EQ(dbl(m1.items[12]), 0.5);
    EXPECT_EQ(dbl(m1.items[13]), 14000.0);
    EXPECT_EQ(dbl(m1.items[14]), 2.1700000762939453);
    EXPECT_EQ(dbl(m1.items[15]), 0.4000000059604645);

    const auto& m2 = o.maxima.calls[2];
    EXPECT_EQ(m2.format, layerFormat);
    EXPECT_REL(dbl(m2.items[4]), 38.10757687751486);  // degrees, before the conversion
    EXPECT_EQ(std::get<int>(m2.items[7]), 2);
    EXPECT_EQ(dbl(m2.items[8]), 2.0);
    EXPECT_EQ(dbl(m2.items[9]), 5.0);
    EXPECT_EQ(dbl(m2.items[10]), 0.0);  // saturated sand: no cohesion
    const auto& m2a = o.maxima.calls[3];
    EXPECT_EQ(m2a.format, "((5E15.8))");
    ASSERT_EQ(m2a.items.size(), 5u);
    // Bp, compressibility (defaulted), phase angle in degrees, Bu and kappa as read.
    EXPECT_EQ(dbl(m2a.items[0]), 5.0);
    EXPECT_EQ(dbl(m2a.items[1]), 1.0e-5);
    EXPECT_EQ(dbl(m2a.items[2]), 28.0);
    EXPECT_EQ(dbl(m2a.items[3]), 3.0);
    EXPECT_EQ(dbl(m2a.items[4]), 0.06);

    EXPECT_EQ(o.maxima.calls[4].format, layerFormat);
    const auto& m3a = o.maxima.calls[5];
    EXPECT_EQ(m3a.format, "((5E15.8))");
    EXPECT_EQ(dbl(m3a.items[0]), 5.0);
    EXPECT_EQ(dbl(m3a.items[2]), 28.0);
    EXPECT_EQ(dbl(m3a.items[3]), 0.0);

    const auto& mb = o.maxima.calls[6];
    EXPECT_EQ(mb.format, "((5E15.8))");
    ASSERT_EQ(mb.items.size(), 2u);
    EXPECT_EQ(dbl(mb.items[0]), 2.0 / 10.0);  // unit weight / ACG, before the impedance
    EXPECT_EQ(dbl(mb.items[1]), 40000.0);
}

// The listing of deck A: the constants, one page with every row (Ramberg-Osgood layer, viscous
// damping, effective stress with saturated layers), and the elastic base.
TEST(SoilinDeckA, ListingTable) {
    DeckA d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);
    const auto& calls = o.listing.calls;

    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].format,
              "(/,/,'----- Constants -----',/,' Acceleration of gravity -------- ',F12.3,/,"
              "' Weight at ground surface ------- ',F12.3,/,' Unit weight of water ----------- ',F12.3)");
    ASSERT_EQ(calls[0].items.size(), 3u);
    EXPECT_EQ(dbl(calls[0].items[0]), 10.0);
    EXPECT_REL(dbl(calls[0].items[1]), 1.0);  // surcharge weight
    EXPECT_REL(dbl(calls[0].items[2]), 1.0);  // unit weight of water

    EXPECT_EQ(calls[1].format, "(/,/,/,16X,8(A1,1X,'-----',I3,' ----'))");
    ASSERT_EQ(calls[1].items.size(), 6u);
    EXPECT_EQ(str(calls[1].items[0]), " ");
    EXPECT_EQ(std::get<int>(calls[1].items[1]), 1);
    EXPECT_EQ(std::get<int>(calls[1].items[5]), 3);
    EXPECT_EQ(calls[2].format, "(' R. F. Charact. ',8(8X,A4,3X))");
    ASSERT_EQ(calls[2].items.size(), 3u);
    EXPECT_EQ(str(calls[2].items[0]), "H.D.");
    EXPECT_EQ(str(calls[2].items[1]), "R.O.");
    EXPECT_EQ(str(calls[2].items[2]), "H.D.");

    std::vector<std::string> labels;
    std::vector<EchoLayout> rows;
    for (std::size_t k = 3; k < calls.size(); ++k) {
        if (isEchoRow(calls[k])) {
            rows.push_back(layoutOf(calls[k]));
            EXPECT_EQ(rows.back().width, 137);
            labels.push_back(labelOf(rows.back()));
        } else if (calls[k].format == "(' Soil type      ',8(6X,A4,5X))") {
            labels.push_back("(soil type)");
            ASSERT_EQ(calls[k].items.size(), 3u);
            EXPECT_EQ(str(calls[k].items[0]), "Clay");
            EXPECT_EQ(str(calls[k].items[1]), "Sand");
            EXPECT_EQ(str(calls[k].items[2]), "Clay");
        } else {
            labels.push_back(calls[k].format);
        }
    }
    const std::vector<std::string> expected = {
        "Thickness      ", "Unit weight    ", "Ulti. strength ", "Beta           ", "Alpha          ",
        "Initial modulus", "Cohesion       ", "Friction angle ", "Co. earth pre. ", "Coef.  CA      ",
        "Coef.  CB      ", "Coef.  CC      ", "Elastic modulus", "Wave velocity  ", "(soil type)",
        "Damp. Coef.    ", "Porosity       ", "Permeability   ", "Min. nor. pre. ", "Bp             ",
        "Volume comp.   ", "Phase tran. ang", "Bu             ", "Kappa          ",
        "(/,/,/,' Elastic baserock      Unit weight =',F9.3,5X,'Shear modulus =',D12.5)"};
    EXPECT_EQ(labels, expected);

    auto row = [&](const std::string& label) -> const EchoLayout& {
        for (const EchoLayout& r : rows)
            if (labelOf(r) == label) return r;
        throw std::runtime_error("no row " + label);
    };
    // Unit weights, not mass densities, in fixed form.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(fieldAt(row("Unit weight    "), p)->kind, 'F');
    EXPECT_REL(fieldAt(row("Unit weight    "), 0)->value, 1.6);
    EXPECT_REL(fieldAt(row("Unit weight    "), 2)->value, 1.9);
    // Cohesion blank for the saturated sand (value 0).
    EXPECT_FALSE(fieldAt(row("Cohesion       "), 1).has_value());
    EXPECT_EQ(fieldAt(row("Cohesion       "), 2)->value, 5.0);
    // Friction angles in degrees, the copied one included.
    EXPECT_EQ(fieldAt(row("Friction angle "), 0)->value, 30.0);
    EXPECT_REL(fieldAt(row("Friction angle "), 2)->value, 38.10757687751486);
    // Beta and Alpha only where given.
    EXPECT_FALSE(fieldAt(row("Beta           "), 0).has_value());
    EXPECT_EQ(fieldAt(row("Beta           "), 1)->value, 2.0);
    // Back-computed CA of layer 2.
    EXPECT_REL(fieldAt(row("Coef.  CA      "), 1)->value, 2260.0422890187283);
    // Shear-wave velocity sqrt(G0 x ACG / unit weight): 273.18153264228505, 162.22142113076254
    // (= sqrt(5000 x 10 / 1.9)), 172.33122890700196.
    EXPECT_REL(fieldAt(row("Wave velocity  "), 0)->value, 273.18153264228505);
    EXPECT_NEAR(fieldAt(row("Wave velocity  "), 1)->value, 162.22142113076254, 1e-9);
    EXPECT_REL(fieldAt(row("Wave velocity  "), 2)->value, 172.33122890700196);
    // The minimum normal pressure is a stress and shows for every layer.
    EXPECT_REL(fieldAt(row("Min. nor. pre. "), 1)->value, 0.255);
    EXPECT_TRUE(fieldAt(row("Min. nor. pre. "), 0).has_value());
    // Saturated rows: only the saturated sand shows values; Bu and kappa as read.
    EXPECT_FALSE(fieldAt(row("Bp             "), 0).has_value());
    EXPECT_EQ(fieldAt(row("Bp             "), 1)->value, 5.0);
    EXPECT_FALSE(fieldAt(row("Bp             "), 2).has_value());
    EXPECT_EQ(fieldAt(row("Bu             "), 1)->value, 3.0);
    EXPECT_EQ(fieldAt(row("Kappa          "), 1)->value, 0.06);
    EXPECT_EQ(fieldAt(row("Phase tran. ang"), 1)->kind, 'F');
    EXPECT_EQ(fieldAt(row("Phase tran. ang"), 1)->value, 28.0);

    const auto& base = calls.back();
    ASSERT_EQ(base.items.size(), 2u);
    EXPECT_EQ(dbl(base.items[0]), 2.0);
    EXPECT_EQ(dbl(base.items[1]), 40000.0);
}

// The layer renewal runs once, at the end, on the converted constants and the driver's scalars.
TEST(SoilinDeckA, LayerRenewalRunsOnceOnTheFinalConstants) {
    DeckA d;
    Outputs o;
    SoilSetup s;
    int calls = 0;
    SOILIN(d.run, d.cards, d.base, o.units(), s, [&](RunState& run, const SoilSetup& set) {
        ++calls;
        EXPECT_EQ(set.NWAVE, 300);
        EXPECT_REL(run.lay.PHI(1), std::tan(30.0 * std::numbers::pi / 180.0));  // a tangent by now
        EXPECT_EQ(o.tim.records.size(), 3u);                         // records already written
        EXPECT_EQ(run.ctl.NLW, 2);
    });
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------------------------------------
// Deck B: nine layers, total-stress analysis with NLW = 2 and drainage KUBC = 1, rigid base,
// Rayleigh damping, ACG blank on the card (9.81 in single precision), no surcharge.
//
//  1: sand H.D., H 1, unit weight 1.8, n 0.45, c 0, phi 35, K0 0.5, CA CB CC blank (defaults)
//  2: blank H, unit weight, n (-> layer 1); field 4 = -1 (strength and angle of layer 1);
//     IFGGO 0 with field 6 blank (-> CA of layer 1); K0 0.5
//  3: clay, LCOPY 1; H 2; unit weight, n blank (-> layer 1); c 1; phi 0 (IFGST 1: TAUF = c);
//     K0 blank (0); CA CB CC blank (-> layer 1)
//  4: sand R.O. (Beta 2.2, Alpha 10); H 1, unit weight 1.9, n 0.4, phi 33, CA 9000, CB 2.97,
//     CC 0.5, K0 0.5
//  5: sand H.D.; H, unit weight, n blank (-> layer 4); strength 6.0 given (IFGST 0); G0 5000
//     given (IFGGO 0); CB, CC blank (-> layer 4); K0 0.5
//  6: sand H.D., LCOPY 4: all blank but field 4 = -1 and K0 0.5
//  7: clay; H 3, unit weight 2.0, n 0.35, c 4, phi 10, K0 0.6, CA CB CC blank (-> layer 6)
//  8: saturated sand (J 1); H 2, unit weight 1.9, n 0.4, c 3 (-> 0), phi 36, K0 0.5
//  9: saturated clay (J 2); H 2, unit weight 1.7, n 0.5, c 6, strength 8 (IFGST 0), K0 blank
//
// Stresses (unit weight x thickness; buoyant below the water table at the top of layer 8):
//  SIGV 0.9, 2.7, 5.4, 8.15, 10.05, 11.95, 15.9, 19.8, 21.4; water table at 18.9.
struct DeckB {
    RunState run;
    std::vector<LayerCardValues> cards;

    DeckB() {
        Control& c = run.ctl;
        c.ISTP = 0;
        c.KUBC = 1;
        c.INDELA = 0;
        c.IDAMP = 2;
        c.NL = 9;
        c.NLW = 2;
        c.NREV = 40;
        c.ACG = static_cast<double>(9.81f);
        c.RHOW = 1.0 / c.ACG;
        c.MS = 0.0;
        c.IRVMAX = 1;
        c.NPRC = 0;
        c.DT = 0.02;
        c.NSTEP = 50;
        run.sizeAll();

        auto layer = [](int ihys, int ifgef, int ifgst, int ifggo, double h, double g, double n, double coh,
                        double f4, double k0) {
            LayerCardValues l;
            l.IHYS = ihys;
            l.IFGEF = ifgef;
            l.IFGST = ifgst;
            l.IFGGO = ifggo;
            l.THICK = h;
            l.RHO = g;
            l.POROS = n;
            l.COH = coh;
            l.PHIorTAUF = f4;
            l.CK0 = k0;
            return l;
        };
        cards.push_back(layer(1, 0, 1, 1, 1.0, 1.8, 0.45, 0.0, 35.0, 0.5));
        cards.push_back(layer(1, 0, 1, 0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.5));
        cards.push_back(layer(1, 1, 1, 1, 2.0, 0.0, 0.0, 1.0, 0.0, 0.0));
        cards.back().LCOPY = 1;
        cards.push_back(layer(2, 0, 1, 1, 1.0, 1.9, 0.4, 0.0, 33.0, 0.5));
        cards.back().CAorG0 = 9000.0;
        cards.back().CB = 2.97;
        cards.back().CC = 0.5;
        cards.back().ROBET = 2.2;
        cards.back().ROALP = 10.0;
        cards.push_back(layer(1, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 6.0, 0.5));
        cards.back().CAorG0 = 5000.0;
        cards.push_back(layer(1, 0, 1, 1, 0.0, 0.0, 0.0, 0.0, -1.0, 0.5));
        cards.back().LCOPY = 4;
        cards.push_back(layer(1, 1, 1, 1, 3.0, 2.0, 0.35, 4.0, 10.0, 0.6));
        cards.push_back(layer(1, 0, 1, 1, 2.0, 1.9, 0.4, 3.0, 36.0, 0.5));
        cards.push_back(layer(1, 1, 0, 1, 2.0, 1.7, 0.5, 6.0, 8.0, 0.0));
    }
};

// Reference values of deck B (G0 = CA (CB - e)^2 / (1 + e) ((1 + 2 K0) / 3 SIGV)^CC):
//  1: e 0.45/0.55, mean stress 0.6: G0 11470.645015126087; TAUF 0.9 tan 35 = 0.6301867843887388
//  2: mean stress 1.8: G0 17800.66981324075; TAUF, PHI copied from layer 1
//  3: K0 0, mean stress 5.4/3 = 1.8: G0 17800.66981324075 as layer 2; TAUF = c = 1, PHI 0
//  4: e 2/3, mean stress 2/3 x 8.15: G0 66779.09359119188; TAUF 8.15 tan 33 = 5.292671884559712
//  5: mean stress 6.7: CA 5000 / ((2.97 - 2/3)^2 / (5/3) x 6.7^0.5) = 606.8310120870691;
//     PHI atan(6 / 10.05) = 30.837831944687245 deg
//  6: CA CB CC of layer 4, mean stress 2/3 x 11.95: G0 80862.22147426748; TAUF, PHI of layer 4
//  7: CA 9000 of layer 6, e 0.35/0.65, mean stress 2.2/3 x 15.9: G0 118104.76732478668;
//     TAUF 4 + 15.9 tan 10 = 6.803598993264593
//  8: G0 104086.4773481874; c 0 (saturated sand); TAUF 19.8 tan 36 = 14.385542054506146
//  9: e 1, mean stress 21.4/3: G0 46643.510114532546; PHI atan(2 / 21.4) = 5.339236803737585 deg
TEST(SoilinDeckB, CopiesDefaultsAndDerivedValues) {
    DeckB d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, {}, o.units(), s, nullptr);
    const LayerState& L = d.run.lay;

    const double sigv[] = {0.9, 2.7, 5.4, 8.15, 10.05, 11.95, 15.9, 19.8, 21.4};
    for (std::size_t i = 1; i <= 9; ++i) EXPECT_REL(L.SIGV(i), sigv[i - 1]) << "layer " << i;
    const double g0[] = {11470.645015126087, 17800.66981324075, 17800.66981324075, 66779.09359119188, 5000.0,
                         80862.22147426748,  118104.76732478668, 104086.4773481874, 46643.510114532546};
    for (std::size_t i = 1; i <= 9; ++i) EXPECT_REL(L.G0(i), g0[i - 1]) << "layer " << i;

    // Copies from the layer above and from LCOPY.
    EXPECT_EQ(L.THICK(2), 1.0);
    EXPECT_EQ(L.RHO(2), L.RHO(1));
    EXPECT_EQ(L.POROS(2), 0.45);
    EXPECT_EQ(L.RHO(3), L.RHO(1));
    EXPECT_EQ(L.THICK(5), 1.0);
    EXPECT_EQ(L.POROS(5), 0.4);
    EXPECT_EQ(L.THICK(6), 1.0);
    EXPECT_EQ(L.RHO(6), L.RHO(4));
    EXPECT_EQ(L.CA(2), 14000.0);
    EXPECT_EQ(L.CB(3), 2.1700000762939453);
    EXPECT_EQ(L.CB(5), 2.97);
    EXPECT_EQ(L.CC(5), 0.5);
    EXPECT_REL(L.CA(5), 606.8310120870691);
    EXPECT_EQ(L.CA(6), 9000.0);
    EXPECT_EQ(L.CA(7), 9000.0);  // from layer 6, the layer above
    EXPECT_EQ(L.CB(7), 2.97);

    // Strengths: copies keep the value of the source layer as listed.
    EXPECT_REL(L.TAUF(1), 0.6301867843887388);
    EXPECT_EQ(L.TAUF(2), L.TAUF(1));
    EXPECT_REL(L.PHI(2), std::tan(35.0 * std::numbers::pi / 180.0));
    EXPECT_EQ(L.TAUF(3), 1.0);
    EXPECT_EQ(L.PHI(3), 0.0);
    EXPECT_REL(L.TAUF(4), 5.292671884559712);
    EXPECT_EQ(L.TAUF(6), L.TAUF(4));
    EXPECT_EQ(L.PHI(6), L.PHI(4));
    EXPECT_REL(L.PHI(5), 6.0 / 10.05);
    EXPECT_REL(L.TAUF(7), 6.803598993264593);
    EXPECT_EQ(L.COH(8), 0.0);
    EXPECT_EQ(L.COH(9), 6.0);
    EXPECT_REL(L.TAUF(8), 14.385542054506146);
    EXPECT_REL(L.PHI(9), 2.0 / 21.4);

    // The saturated layers of a total-stress analysis still get their defaults.
    EXPECT_EQ(d.run.sat.VCOMP(1), 1.0e-5);
    EXPECT_EQ(d.run.sat.VCOMP(2), 1.0e-5);
    EXPECT_EQ(d.run.sat.IWLAY(2), 9);

    EXPECT_EQ(s.IWL, 7);
    EXPECT_REL(s.SVWT, 18.9 / static_cast<double>(9.81f));
    EXPECT_EQ(s.WBASE, 0.0);
    EXPECT_EQ(s.GBASE, 0.0);
}

// Total stress with NLW = 2 and drainage: a notice per saturated layer, no saturated rows in
// the table, NLW = 0 afterwards while the header records keep 2.
TEST(SoilinDeckB, TotalStressWithDrainage) {
    DeckB d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, {}, o.units(), s, nullptr);
    EXPECT_EQ(d.run.ctl.NLW, 0);
    EXPECT_EQ(s.NLWCard, 2);
    EXPECT_EQ(std::get<int>(o.text.calls.at(0).items.at(1)), 2);
    EXPECT_EQ(std::get<int>(o.maxima.calls.at(0).items.at(1)), 2);
    std::int32_t nlw = 0;
    std::memcpy(&nlw, o.tim.records.at(0).data() + 4, 4);
    EXPECT_EQ(nlw, 2);

    // Maxima file: header, nine layer records, 3a for layers 8 and 9, base record (0, 0).
    ASSERT_EQ(o.maxima.calls.size(), 1u + 9u + 2u + 1u);
    EXPECT_EQ(o.maxima.calls[9].format, "((5E15.8))");
    EXPECT_EQ(dbl(o.maxima.calls[9].items[1]), 1.0e-5);
    EXPECT_EQ(o.maxima.calls[11].format, "((5E15.8))");
    EXPECT_EQ(dbl(o.maxima.calls.back().items[0]), 0.0);
    EXPECT_EQ(dbl(o.maxima.calls.back().items[1]), 0.0);

    // Notices, three lines per saturated layer, before the constants.
    const auto& c = o.listing.calls;
    ASSERT_GE(c.size(), 6u);
    for (int J = 1; J <= 2; ++J) {
        const std::size_t k = static_cast<std::size_t>(3 * (J - 1));
        EXPECT_TRUE(c[k].format.empty());
        EXPECT_EQ(str(c[k].items.at(0)), " Compressibility is necessary for drainage");
        ASSERT_EQ(c[k + 1].items.size(), 3u);
        EXPECT_EQ(str(c[k + 1].items[0]), " Temporary value is used for ");
        EXPECT_EQ(std::get<int>(c[k + 1].items[1]), J);
        EXPECT_EQ(str(c[k + 1].items[2]), "-th layer");
        ASSERT_EQ(c[k + 2].items.size(), 2u);
        EXPECT_EQ(str(c[k + 2].items[0]), " from the water table.   Value = ");
        EXPECT_EQ(dbl(c[k + 2].items[1]), 1.0e-5);
    }
    EXPECT_NE(c[6].format.find("Constants"), std::string::npos);

    // No porosity, permeability or saturated rows; a rigid base.
    for (const auto& call : c) {
        if (!isEchoRow(call)) continue;
        const std::string label = str(call.items.at(0));
        EXPECT_NE(label, "Porosity       ");
        EXPECT_NE(label, "Permeability   ");
        EXPECT_NE(label, "Bp             ");
        EXPECT_NE(label, "Damp. Coef.    ");
    }
    EXPECT_EQ(c.back().format, "(' Rigid baserock ')");
}

// Nine layers print two pages: layers 1 to 8 (with the Ramberg-Osgood rows, layer 4) and
// layer 9 alone (without them).
TEST(SoilinDeckB, TwoPages) {
    DeckB d;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, {}, o.units(), s, nullptr);
    std::vector<std::size_t> heads;
    const auto& c = o.listing.calls;
    for (std::size_t k = 0; k < c.size(); ++k)
        if (c[k].format == "(/,/,/,16X,8(A1,1X,'-----',I3,' ----'))") heads.push_back(k);
    ASSERT_EQ(heads.size(), 2u);
    ASSERT_EQ(c[heads[0]].items.size(), 16u);
    EXPECT_EQ(std::get<int>(c[heads[0]].items[15]), 8);
    ASSERT_EQ(c[heads[1]].items.size(), 2u);
    EXPECT_EQ(std::get<int>(c[heads[1]].items[1]), 9);
    EXPECT_EQ(str(c[heads[0] + 1].items[3]), "R.O.");

    auto pageLabels = [&](std::size_t from, std::size_t to) {
        std::vector<std::string> out;
        for (std::size_t k = from; k < to; ++k)
            if (isEchoRow(c[k])) {
                const EchoLayout lay = layoutOf(c[k]);
                EXPECT_EQ(lay.width, 137);
                out.push_back(labelOf(lay));
            }
        return out;
    };
    const auto p1 = pageLabels(heads[0], heads[1]);
    const auto p2 = pageLabels(heads[1], c.size());
    EXPECT_EQ(p1.size(), 14u);  // 12 rows + Beta + Alpha
    EXPECT_EQ(p1.at(3), "Beta           ");
    EXPECT_EQ(p2.size(), 12u);
    EXPECT_EQ(std::count(p2.begin(), p2.end(), "Beta           "), 0);

    // Page 2: layer 9 in the first field; its strength 8 in general form.
    for (std::size_t k = heads[1]; k < c.size(); ++k) {
        if (!isEchoRow(c[k]) || str(c[k].items[0]) != "Ulti. strength ") continue;
        const auto f = fieldAt(layoutOf(c[k]), 0);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->kind, 'G');
        EXPECT_EQ(f->value, 8.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Scalars that depend on the column and the base alone.
TEST(Soilin, BandWidthsAndWaterTable) {
    struct Case {
        int INDELA, ISTP, NLW;
        int ML, MW, IWL;
    };
    // One layer of H 2, unit weight 1.8, n 0.5, phi 30, surcharge 1 (ACG 10).
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1},  // a single equation: no band
        {1, 0, 0, 1, 2, 1},  // layer and base node: min(3, 2)
        {0, 1, 1, 0, 1, 1},  // every layer saturated: water table at the surface
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("INDELA " + std::to_string(k.INDELA) + " ISTP " + std::to_string(k.ISTP));
        RunState run;
        run.ctl.NL = 1;
        run.ctl.NLW = k.NLW;
        run.ctl.ISTP = k.ISTP;
        run.ctl.INDELA = k.INDELA;
        run.ctl.ACG = 10.0;
        run.ctl.RHOW = 0.1;
        run.ctl.MS = 0.1;
        run.ctl.DT = 0.01;
        run.ctl.NSTEP = 10;
        run.sizeAll();
        LayerCardValues l;
        l.IHYS = 1;
        l.IFGST = 1;
        l.THICK = 2.0;
        l.RHO = 1.8;
        l.POROS = 0.5;
        l.PHIorTAUF = 30.0;
        if (readsLayerCard3(run.ctl, 1)) l.card3 = SaturatedCardValues{1.0, 0.0, 28.0, 1.0, 0.06};
        Outputs o;
        SoilSetup s;
        SOILIN(run, {l}, BaseCardValues{2.0, 40000.0}, o.units(), s, nullptr);
        const morv::BandShape b = morv::motionBand(run.ctl);
        EXPECT_EQ(b.ML, k.ML);
        EXPECT_EQ(b.MU, k.ML);
        EXPECT_EQ(b.MW, k.MW);
        EXPECT_EQ(s.IWL, k.IWL);
        EXPECT_REL(s.SVWT, 0.1);  // surcharge 1 / ACG: the water table is at the surface or below
    }
}

// ---------------------------------------------------------------------------------------------
// Refused input: a message naming the layer and the field, and no soil record written at all.
TEST(Soilin, RefusedInput) {
    struct Case {
        const char* what;
        std::function<void(DeckA&)> change;
        const char* layer;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"model switch 3", [](DeckA& d) { d.cards[1].IHYS = 3; }, "layer 2", "IHYS"},
        {"model switch 0", [](DeckA& d) { d.cards[0].IHYS = 0; }, "layer 1", "IHYS"},
        {"LCOPY beyond NL", [](DeckA& d) { d.cards[2].LCOPY = 4; }, "layer 3", "LCOPY"},
        {"LCOPY of a later layer", [](DeckA& d) { d.cards[1].LCOPY = 3; }, "layer 2", "LCOPY"},
        {"LCOPY of itself", [](DeckA& d) { d.cards[1].LCOPY = 2; }, "layer 2", "LCOPY"},
        {"first thickness blank", [](DeckA& d) { d.cards[0].THICK = 0.0; }, "layer 1", "thickness"},
        {"first thickness negative", [](DeckA& d) { d.cards[0].THICK = -2.0; }, "layer 1", "thickness"},
        {"first unit weight blank", [](DeckA& d) { d.cards[0].RHO = 0.0; }, "layer 1", "unit weight"},
        {"first porosity blank", [](DeckA& d) { d.cards[0].POROS = 0.0; }, "layer 1", "porosity"},
        {"first strength copied", [](DeckA& d) { d.cards[0].PHIorTAUF = -1.0; }, "layer 1", "strength"},
        {"porosity 1", [](DeckA& d) { d.cards[1].POROS = 1.0; }, "layer 2", "porosity"},
        {"no strength", [](DeckA& d) { d.cards[0].COH = 0.0; d.cards[0].PHIorTAUF = 0.0; }, "layer 1",
         "shear strength"},
        {"saturated sand without friction", [](DeckA& d) { d.cards[1].PHIorTAUF = 0.0; }, "layer 2",
         "shear strength"},
        {"Ramberg-Osgood exponent 0", [](DeckA& d) { d.cards[1].ROBET = 0.0; }, "layer 2", "Beta"},
        {"Ramberg-Osgood exponent below 1", [](DeckA& d) { d.cards[1].ROBET = 0.5; }, "layer 2", "Beta"},
        {"buoyant weight negative",
         [](DeckA& d) {
             d.cards[2].RHO = 0.5;
             d.cards[2].THICK = 40.0;
         },
         "layer 3", "effective stress"},
        {"mean stress zero", [](DeckA& d) { d.cards[0].CK0 = -0.5; }, "layer 1", "K0"},
        {"modulus zero (CB = e)", [](DeckA& d) { d.cards[0].CB = 1.0; }, "layer 1", "modulus"},
        {"given modulus with CB = e",
         [](DeckA& d) {
             d.cards[1].POROS = 0.5;  // e = 1 exactly
             d.cards[1].CB = 1.0;
         },
         "layer 2", "modulus"},
        {"third card copied from a dry layer", [](DeckA& d) { d.cards[2].LCOPY = 1; }, "layer 3", "LCOPY"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DeckA d;
        k.change(d);
        Outputs o;
        SoilSetup s;
        bool renewed = false;
        try {
            SOILIN(d.run, d.cards, d.base, o.units(), s, [&](RunState&, const SoilSetup&) { renewed = true; });
            ADD_FAILURE() << "accepted";
        } catch (const RunError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(k.layer), std::string::npos) << msg;
            EXPECT_NE(msg.find(k.field), std::string::npos) << msg;
        }
        EXPECT_TRUE(o.empty());
        EXPECT_FALSE(renewed);
    }
}

TEST(Soilin, RefusedBaseWithoutRealImpedance) {
    DeckA d;
    d.base.GBASE = -40000.0;
    Outputs o;
    SoilSetup s;
    try {
        SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const RunError& e) {
        EXPECT_NE(std::string(e.what()).find("base"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(o.empty());
}

// The documented copy rules stay as they are: a negative thickness in a later layer is a blank
// one, and a zero cohesion of a dry sand with a friction angle is accepted.
TEST(Soilin, DocumentedRulesAreNotRefused) {
    DeckA d;
    d.cards[1].THICK = -5.0;  // taken from layer 1
    d.cards[0].COH = 0.0;     // phi 30 alone gives strength
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr);
    EXPECT_EQ(d.run.lay.THICK(2), 2.0);
    EXPECT_REL(d.run.lay.TAUF(1), 2.6 * std::tan(30.0 * std::numbers::pi / 180.0));
}

// A total-stress analysis never uses the pore-pressure constants, so a saturated layer that
// copies its other values from a dry layer keeps them as given instead of being refused.
TEST(Soilin, TotalStressCopyFromADryLayerIsAccepted) {
    DeckB d;
    d.cards[7].LCOPY = 7;
    Outputs o;
    SoilSetup s;
    SOILIN(d.run, d.cards, {}, o.units(), s, nullptr);
    EXPECT_EQ(d.run.sat.BP(1), 0.0);
    EXPECT_EQ(d.run.sat.VCOMP(1), 0.0);
    EXPECT_EQ(d.run.sat.VCOMP(2), 0.0);  // taken from saturated layer 1, as a later saturated layer does
    EXPECT_EQ(d.run.lay.CA(8), 9000.0);
}

// The card reader and SOILIN agree on where layer card 3 stands.
TEST(Soilin, ThirdCardOnlyForSaturatedLayersOfAnEffectiveStressAnalysis) {
    Control c;
    c.NL = 5;
    c.NLW = 2;
    c.ISTP = 1;
    EXPECT_FALSE(readsLayerCard3(c, 3));
    EXPECT_TRUE(readsLayerCard3(c, 4));
    EXPECT_TRUE(readsLayerCard3(c, 5));
    c.ISTP = 0;
    EXPECT_FALSE(readsLayerCard3(c, 5));
    c.ISTP = 1;
    c.NLW = 0;
    EXPECT_FALSE(readsLayerCard3(c, 5));

    DeckA d;
    d.cards[1].card3.reset();
    Outputs o;
    SoilSetup s;
    EXPECT_THROW(SOILIN(d.run, d.cards, d.base, o.units(), s, nullptr), std::logic_error);
}

}  // namespace
}  // namespace morv
