// soilin.cpp - soil layer input and the initial state of the soil column.
//
// Conventions
//  * The set-up runs in two passes. The first applies the copy and default rules layer by layer,
//    derives the initial state and refuses values the models cannot work with; it writes nothing.
//    The second writes the records and the listing in the order of the run, converts the
//    constants and fills the driver's scalars. A refused deck therefore leaves no soil record.
//  * Arithmetic follows the order of the formulas as written (left to right, squares as
//    products), so that results do not depend on rearrangements.
//  * Unit weights are held divided by ACG; they are multiplied by ACG for the listing and
//    divided again afterwards, as the listing of the constants has always done.
#include "soilin.h"

#include "flow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "flow.h"
#include "records/run_end.h"

namespace morv {

namespace {

constexpr double kDegToRad = 0.0174532925199433;  // degrees to radians, as stored
// Single-precision defaults widened to double, as the constants of the layer cards have always been.
constexpr double kDefaultCB = static_cast<double>(2.17f);
constexpr double kDefaultCC = static_cast<double>(0.4f);
constexpr double kDefaultCA = 14000.0;
constexpr double kDefaultSigminRatio = static_cast<double>(0.03f);
constexpr double kDefaultVCOMP = 1.0e-5;
constexpr double kPHIFAC = 1.6;
constexpr int kLayersPerPage = 8;
constexpr int kEchoLineWidth = 137;

std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Ends the run for a value of layer I that the analysis cannot work with.
[[noreturn]] void refuse(int I, std::string_view field, const std::string& why) {
    throw RunError("Bad soil layer input: layer " + std::to_string(I) + ", " + std::string(field) + ": " + why);
}

[[noreturn]] void refuseBase(std::string_view field, const std::string& why) {
    throw RunError("Bad base card input: " + std::string(field) + ": " + why);
}

// A notice on a temporary compressibility of saturated layer J (total stress with drainage).
struct CompressibilityNotice {
    int J;
    double VCOMP;
};

void checkPreconditions(const RunState& run, const std::vector<LayerCardValues>& cards) {
    const Control& c = run.ctl;
    const auto NL = static_cast<std::size_t>(c.NL);
    const auto NLW = static_cast<std::size_t>(c.NLW);
    if (c.NL < 1 || c.NLW < 0 || c.NLW > c.NL)
        throw std::logic_error("SOILIN: NL and NLW must satisfy 1 <= NL, 0 <= NLW <= NL");
    if (!(c.ACG > 0.0))
        throw std::logic_error("SOILIN: ACG must be positive");
    if (cards.size() != NL)
        throw std::logic_error("SOILIN: one card set per layer is required");
    if (run.lay.THICK.size() != NL || run.lay.DAMPC.size() != NL || run.sat.BP.size() != NLW ||
        run.flow.SIGVF.size() != (NLW > 0 ? 4 * NLW + 1 : 0) || run.flow.POROF.size() != 4 * NLW)
        throw std::logic_error("SOILIN: the run state is not sized for NL and NLW");
    for (int I = 1; I <= c.NL; ++I)
        if (cards[static_cast<std::size_t>(I - 1)].card3.has_value() != readsLayerCard3(c, I))
            throw std::logic_error("SOILIN: layer card 3 given where the deck has none, or missing, at layer " +
                                   std::to_string(I));
}

// First pass: the layers and the base from their cards. Fills the state, writes nothing.
// unitWeight receives the unit weights as given or copied (1-based, NL + 1 entries).
void deriveLayers(RunState& run, const std::vector<LayerCardValues>& cards, const BaseCardValues& base,
                  SoilSetup& setup, std::vector<double>& unitWeight, std::vector<CompressibilityNotice>& notices) {
    const Control& c = run.ctl;
    LayerState& L = run.lay;
    SaturatedState& S = run.sat;
    FlowState& F = run.flow;
    const int NL = c.NL, NLW = c.NLW, NDRY = NL - NLW;
    const double ACG = c.ACG, RHOW = c.RHOW;

    const double q = c.MS * ACG;  // surcharge weight
    double sigBot = q;
    setup.SVWT = q;
    setup.IWL = std::max(NDRY, 1);
    unitWeight.assign(static_cast<std::size_t>(NL) + 1, 0.0);

    for (int I = 1; I <= NL; ++I) {
        const LayerCardValues& cd = cards[static_cast<std::size_t>(I - 1)];
        const int J = I - NDRY;
        const bool saturated = NLW > 0 && J >= 1;
        const int LCOPY = cd.LCOPY;

        if (cd.IHYS != 1 && cd.IHYS != 2)
            refuse(I, "IHYS", std::to_string(cd.IHYS) + " is neither 1 (hyperbolic) nor 2 (Ramberg-Osgood)");
        if (LCOPY > 0 && LCOPY >= I)
            refuse(I, "LCOPY",
                   std::to_string(LCOPY) + " does not name a layer above this one" +
                       (I > 1 ? " (1 to " + std::to_string(I - 1) + ")" : " (layer 1 has none)"));
        // The layer that fills fields not given: LCOPY, or the layer above.
        const int src = LCOPY > 0 ? LCOPY : I - 1;
        auto filled = [&](double given, std::string_view field, const Vec1<double>& from) {
            if (given > 0.0) return given;
            if (src < 1) refuse(I, field, "not given, and there is no layer above to take it from");
            return from(static_cast<std::size_t>(src));
        };

        L.IHYS(I) = cd.IHYS;
        L.IFGEF(I) = cd.IFGEF;

        // Thickness, unit weight (as given, not the mass density) and porosity.
        const double H = filled(cd.THICK, "thickness", L.THICK);
        L.THICK(I) = H;
        double gamma = cd.RHO;
        if (!(gamma > 0.0)) {
            if (src < 1) refuse(I, "unit weight", "not given, and there is no layer above to take it from");
            gamma = unitWeight[static_cast<std::size_t>(src)];
        }
        unitWeight[static_cast<std::size_t>(I)] = gamma;
        const double n = filled(cd.POROS, "porosity", L.POROS);
        L.POROS(I) = n;
        if (!(n < 1.0)) refuse(I, "porosity", numberText(n) + " is not below 1");
        L.RHO(I) = gamma / ACG;

        // Vertical effective stress at mid-layer: unit weight above the water table, buoyant below.
        const double sigTop = sigBot;
        if (!saturated) {
            L.RHOS(I) = L.RHO(I) / (1.0 - n);
            sigBot = sigTop + L.RHO(I) * ACG * H;
        } else {
            if (J == 1) setup.SVWT = sigTop;
            L.RHOS(I) = (L.RHO(I) - n * RHOW) / (1.0 - n);
            sigBot = sigTop + (L.RHO(I) - RHOW) * ACG * H;
        }
        const double SIGV = (sigTop + sigBot) / 2.0;
        if (!(SIGV > 0.0) || !std::isfinite(SIGV))
            refuse(I, "vertical effective stress at mid-layer",
                   numberText(SIGV) + " is not positive (see unit weight, thickness and surcharge)");
        L.SIGV(I) = SIGV;

        // Pore-flow nodes of a saturated layer and its third-card constants.
        if (saturated) {
            const auto j = static_cast<std::size_t>(J);
            F.SIGVF(4 * j - 2) = (SIGV + sigTop) / 2.0;
            F.SIGVF(4 * j - 1) = SIGV;
            F.SIGVF(4 * j) = (SIGV + sigBot) / 2.0;
            F.SIGVF(4 * j + 1) = sigBot;
            for (std::size_t k = 4 * j - 3; k <= 4 * j; ++k) F.POROF(k) = n;

            const SaturatedCardValues c3 = cd.card3.value_or(SaturatedCardValues{});
            const int srcJ = LCOPY - NDRY;  // saturated layer named by LCOPY
            auto copiedSat = [&](double given, std::string_view field, const Vec1<double>& from) {
                if (given > 0.0 || LCOPY <= 0) return given;
                // A total-stress analysis never uses these constants: without a saturated
                // source they stay as given rather than refuse a sound deck.
                if (srcJ < 1 && c.ISTP == 0) return given;
                if (srcJ < 1)
                    refuse(I, "LCOPY",
                           std::to_string(LCOPY) + " names a layer above the water table, which has no " +
                               std::string(field) + " to copy");
                return from(static_cast<std::size_t>(srcJ));
            };
            S.PHIPT(j) = copiedSat(c3.PHIPT, "phase transformation angle", S.PHIPT);
            S.BP(j) = copiedSat(c3.BP, "Bp", S.BP);
            S.KAPPA(j) = copiedSat(c3.KAPPA, "Kappa", S.KAPPA);
            S.BU(j) = c3.BU;
            double vcomp = c3.VCOMP;
            if (!(vcomp > 0.0)) {
                if (LCOPY > 0) {
                    vcomp = copiedSat(vcomp, "volume compressibility", S.VCOMP);
                } else {
                    vcomp = J == 1 ? kDefaultVCOMP : S.VCOMP(j - 1);
                    if (c.ISTP == 0 && c.KUBC > 0) notices.push_back({J, vcomp});
                }
            }
            S.VCOMP(j) = vcomp;
            S.IWLAY(j) = I;
            S.TAUDIR(j) = 1.0;
        }

        // Minimum normal pressure.
        const double ratio = cd.SIGMIN > 0.0 ? cd.SIGMIN : kDefaultSigminRatio;
        L.SIGMIN(I) = ratio * SIGV;
        L.SIGV0(I) = SIGV;

        // Cohesion; a saturated sand has none.
        double COH = cd.COH;
        if (LCOPY > 0 && !(COH > 0.0)) COH = L.COH(static_cast<std::size_t>(LCOPY));
        if (saturated && cd.IFGEF == 0) COH = 0.0;
        L.COH(I) = COH;

        // Strength: friction angle or shear strength given, or both copied.
        const double F4 = cd.PHIorTAUF;
        if (F4 >= 0.0) {
            if (cd.IFGST == 1) {
                L.PHI(I) = F4;
                L.TAUF(I) = COH + SIGV * std::tan(F4 * kDegToRad);
            } else {
                L.TAUF(I) = F4;
                L.PHI(I) = std::atan((F4 - COH) / SIGV) / kDegToRad;
            }
        } else {
            if (src < 1)
                refuse(I, "friction angle or strength", "a copy is asked (negative field) but there is no layer above");
            L.TAUF(I) = L.TAUF(static_cast<std::size_t>(src));
            L.PHI(I) = L.PHI(static_cast<std::size_t>(src));
        }

        // Initial shear modulus G0 = CA (CB - e)^2 / (1 + e) sm^CC.
        const double e = n / (1.0 - n);
        const double K0 = cd.CK0;
        L.CK0(I) = K0;
        const double sm = (1.0 + 2.0 * K0) / 3.0 * SIGV;
        if (!(sm > 0.0))
            refuse(I, "K0", numberText(K0) + " gives a mean effective stress (1 + 2 K0) / 3 x SIGV of " +
                                numberText(sm) + ", not positive");
        double CA = cd.CAorG0, CB = cd.CB, CC = cd.CC;
        if (LCOPY <= 0) {
            int IFGGO = cd.IFGGO;
            if (!(CB > 0.0)) CB = I == 1 ? kDefaultCB : L.CB(static_cast<std::size_t>(I - 1));
            if (!(CC > 0.0)) CC = I == 1 ? kDefaultCC : L.CC(static_cast<std::size_t>(I - 1));
            if (!(CA > 0.0)) {
                CA = I == 1 ? kDefaultCA : L.CA(static_cast<std::size_t>(I - 1));
                IFGGO = 1;
            }
            if (IFGGO != 1) {
                const double g0Given = CA;
                const double d = CB - e;
                CA = g0Given / (d * d / (1.0 + e) * std::pow(sm, CC));
            }
        } else {
            const auto s = static_cast<std::size_t>(LCOPY);
            if (!(CA > 0.0)) CA = L.CA(s);
            if (!(CB > 0.0)) CB = L.CB(s);
            if (!(CC > 0.0)) CC = L.CC(s);
        }
        L.CA(I) = CA;
        L.CB(I) = CB;
        L.CC(I) = CC;
        const double d = CB - e;
        const double G0 = CA * (d * d) / (1.0 + e) * std::pow(sm, CC);
        if (!(G0 > 0.0) || !std::isfinite(G0) || !std::isfinite(CA))
            refuse(I, "initial shear modulus",
                   numberText(G0) + " is not positive and finite (CB " + numberText(CB) + " against void ratio " +
                       numberText(e) + ")");
        L.G0(I) = G0;

        // The strength the models use, COH + SIGV tan(PHI), divides their curves.
        const double tauModel = COH + SIGV * std::tan(L.PHI(I) * kDegToRad);
        if (!(tauModel > 0.0) || !std::isfinite(tauModel))
            refuse(I, "shear strength",
                   "cohesion " + numberText(COH) + " and friction angle " + numberText(L.PHI(I)) +
                       " give a strength of " + numberText(tauModel) + ", not positive");

        L.ROBET(I) = cd.ROBET;
        L.ROALP(I) = cd.ROALP;
        if (cd.IHYS == 2 && !(cd.ROBET >= 1.0))
            refuse(I, "Beta", numberText(cd.ROBET) + " is below 1 (the Ramberg-Osgood exponent must be at least 1)");
        L.PERM(I) = cd.PERM;
        L.DAMPC(I) = cd.DAMPC;
    }

    // Base card.
    if (c.INDELA == 1) {
        setup.WBASE = base.WBASE / ACG;
        setup.GBASE = base.GBASE;
        if (setup.GBASE * setup.WBASE < 0.0)
            refuseBase("unit weight and shear modulus",
                       numberText(base.WBASE) + " and " + numberText(base.GBASE) + " give no real impedance");
    }

    // Effective stress at the water table is the first pore-flow node.
    if (NLW > 0) F.SIGVF(1) = setup.SVWT;

    // Drainage needs every saturated layer to let water through.
    checkFlowPermeability(c, L);
}

// Record 3 of "MORVENTA.max" and, for a saturated layer, record 3a.
void writeLayerRecords(const RunState& run, int I, rec::Printer& maxima) {
    const LayerState& L = run.lay;
    const auto i = static_cast<std::size_t>(I);
    maxima.print("(5E15.8,/,2E15.8,I4,3E15.8,/,(5E15.8))",
                 {L.THICK(i), L.RHO(i), L.POROS(i), L.PERM(i), L.PHI(i), L.TAUF(i), L.G0(i), L.IHYS(i), L.ROBET(i),
                  L.ROALP(i), L.COH(i), L.DAMPC(i), L.CK0(i), L.CA(i), L.CB(i), L.CC(i)});
    const int J = I - run.ctl.NDRY();
    if (run.ctl.NLW > 0 && J >= 1) {
        const SaturatedState& S = run.sat;
        const auto j = static_cast<std::size_t>(J);
        maxima.print("((5E15.8))", {S.BP(j), S.VCOMP(j), S.PHIPT(j), S.BU(j), S.KAPPA(j)});
    }
}

// The soil-constant table, eight layers a page. RHO holds unit weights while it is printed.
void printTable(const RunState& run, rec::Printer& out) {
    const Control& c = run.ctl;
    const LayerState& L = run.lay;
    const SaturatedState& S = run.sat;
    const int NL = c.NL, NDRY = c.NDRY();

    Vec1<double> waveVelocity(static_cast<std::size_t>(NL));
    for (int p = 1; p <= (NL - 1) / kLayersPerPage + 1; ++p) {
        const int I1 = kLayersPerPage * p - (kLayersPerPage - 1);
        const int I2 = std::min(kLayersPerPage * p, NL);

        std::vector<rec::Value> heads, models, kinds;
        bool anyRambergOsgood = false;
        for (int i = I1; i <= I2; ++i) {
            const auto u = static_cast<std::size_t>(i);
            heads.emplace_back(std::string(" "));
            heads.emplace_back(i);
            models.emplace_back(std::string(L.IHYS(u) == 2 ? "R.O." : "H.D."));
            kinds.emplace_back(std::string(L.IFGEF(u) == 0 ? "Sand" : L.IFGEF(u) == 1 ? "Clay" : "    "));
            anyRambergOsgood = anyRambergOsgood || L.IHYS(u) == 2;
            waveVelocity(u) = std::sqrt(L.G0(u) * c.ACG / L.RHO(u));
        }
        out.print("(/,/,/,16X,8(A1,1X,'-----',I3,' ----'))", heads);
        out.print("(' R. F. Charact. ',8(8X,A4,3X))", models);

        auto row = [&](int mode, std::string_view label, const Vec1<double>& v) {
            ECHOROW(out, mode, label, v, I1, I2, NDRY, L.IFGEF);
        };
        row(2, "Thickness      ", L.THICK);
        row(2, "Unit weight    ", L.RHO);
        row(0, "Ulti. strength ", L.TAUF);
        if (anyRambergOsgood) {
            row(100, "Beta           ", L.ROBET);
            row(100, "Alpha          ", L.ROALP);
        }
        row(0, "Initial modulus", L.G0);
        row(100, "Cohesion       ", L.COH);
        row(102, "Friction angle ", L.PHI);
        row(102, "Co. earth pre. ", L.CK0);
        row(100, "Coef.  CA      ", L.CA);
        row(100, "Coef.  CB      ", L.CB);
        row(100, "Coef.  CC      ", L.CC);
        row(100, "Elastic modulus", L.G0);
        row(100, "Wave velocity  ", waveVelocity);
        out.print("(' Soil type      ',8(6X,A4,5X))", kinds);
        if (c.IDAMP == 3) row(100, "Damp. Coef.    ", L.DAMPC);
        if (c.ISTP != 0) {
            row(2, "Porosity       ", L.POROS);
            row(0, "Permeability   ", L.PERM);
            if (c.NLW > 0) {
                row(100, "Min. nor. pre. ", L.SIGMIN);
                row(10, "Bp             ", S.BP);
                row(10, "Volume comp.   ", S.VCOMP);
                row(12, "Phase tran. ang", S.PHIPT);
                row(10, "Bu             ", S.BU);
                row(10, "Kappa          ", S.KAPPA);
            }
        }
    }
}

}  // namespace

bool readsLayerCard3(const Control& ctl, int I) {
    return ctl.ISTP == 1 && ctl.NLW > 0 && I > ctl.NL - ctl.NLW;
}

void ECHOROW(rec::Printer& listing, int mode, std::string_view label, const Vec1<double>& values, int I1,
             int I2, int NDRY, const Vec1<int>& IFGEF) {
    const bool fixed = mode % 10 == 2;
    const bool saturatedValues = (mode / 10) % 10 == 1;
    const bool zeroBlank = (mode / 100) % 10 == 1;
    const char* field = fixed ? ",1X,F14.3" : ",1X,1PG14.5";

    std::string format = "(1X,A15";
    std::vector<rec::Value> items;
    std::string text(label.substr(0, 15));
    text.resize(15, ' ');
    items.emplace_back(std::move(text));

    int used = 16;       // columns placed so far
    int pendingBlank = 0;  // blank columns not yet placed
    for (int i = I1; i <= I2; ++i) {
        bool shown = true;
        double v = 0.0;
        if (saturatedValues) {
            const int J = i - NDRY;
            if (J <= 0 || IFGEF(static_cast<std::size_t>(i)) == 1)
                shown = false;
            else
                v = values(static_cast<std::size_t>(J));
        } else {
            v = values(static_cast<std::size_t>(i));
        }
        if (shown && zeroBlank && v == 0.0) shown = false;
        if (!shown) {
            pendingBlank += 15;
            continue;
        }
        if (pendingBlank > 0) {
            format += "," + std::to_string(pendingBlank) + "X";
            used += pendingBlank;
            pendingBlank = 0;
        }
        format += field;
        items.emplace_back(v);
        used += 15;
    }
    // The rest of the 137 columns, trailing blank fields included, as blank characters.
    const int tail = kEchoLineWidth - used;
    format += ",A" + std::to_string(tail) + ")";
    items.emplace_back(std::string(static_cast<std::size_t>(tail), ' '));
    listing.print(format, items);
}

void SOILIN(RunState& run, const std::vector<LayerCardValues>& cards, const BaseCardValues& base,
            const SoilUnits& units, SoilSetup& setup, const LayerRenewal& layerRenewal) {
    checkPreconditions(run, cards);
    Control& c = run.ctl;
    LayerState& L = run.lay;
    SaturatedState& S = run.sat;
    const int NL = c.NL, NDRY = c.NDRY();
    const double ACG = c.ACG;

    setup = SoilSetup{};
    setup.NLWCard = c.NLW;
    std::vector<double> unitWeight;
    std::vector<CompressibilityNotice> notices;
    deriveLayers(run, cards, base, setup, unitWeight, notices);

    // Header records of the result files.
    units.text.printList({NL, c.NLW, c.NSTEP, static_cast<float>(c.DT)});
    {
        std::vector<std::byte> rec;
        rec::appendImage(rec, static_cast<std::int32_t>(NL));
        rec::appendImage(rec, static_cast<std::int32_t>(c.NLW));
        rec::appendImage(rec, static_cast<std::int32_t>(c.NSTEP));
        rec::appendImage(rec, static_cast<float>(c.DT));
        units.tim.writeRecord(rec);
    }
    units.maxima.print("(2I10,2E15.8)", {NL, c.NLW, c.MS, ACG});

    // Layer records of the maxima file; the notices on temporary compressibilities.
    for (int I = 1; I <= NL; ++I) writeLayerRecords(run, I, units.maxima);
    for (const CompressibilityNotice& nt : notices) {
        units.listing.printList({std::string(" Compressibility is necessary for drainage")});
        units.listing.printList({std::string(" Temporary value is used for "), nt.J, std::string("-th layer")});
        units.listing.printList({std::string(" from the water table.   Value = "), nt.VCOMP});
    }

    // Constants and the soil-constant table, with unit weights rather than mass densities.
    for (int I = 1; I <= NL; ++I) L.RHO(static_cast<std::size_t>(I)) = L.RHO(static_cast<std::size_t>(I)) * ACG;
    c.MS = c.MS * ACG;
    c.RHOW = c.RHOW * ACG;
    units.listing.print(
        "(/,/,'----- Constants -----',/,' Acceleration of gravity -------- ',F12.3,/,"
        "' Weight at ground surface ------- ',F12.3,/,' Unit weight of water ----------- ',F12.3)",
        {ACG, c.MS, c.RHOW});
    c.MS = c.MS / ACG;
    c.RHOW = c.RHOW / ACG;
    printTable(run, units.listing);
    for (int I = 1; I <= NL; ++I) L.RHO(static_cast<std::size_t>(I)) = L.RHO(static_cast<std::size_t>(I)) / ACG;
    if (c.INDELA == 0)
        units.listing.print("(' Rigid baserock ')");
    else
        units.listing.print(
            "(/,/,/,' Elastic baserock      Unit weight =',F9.3,5X,'Shear modulus =',D12.5)",
            {setup.WBASE * ACG, setup.GBASE});
    units.maxima.print("((5E15.8))", {setup.WBASE, setup.GBASE});

    // Conversions for the model routines and the initial stress profile.
    const double q = c.MS * ACG;
    std::vector<double> SIGVP(static_cast<std::size_t>(NL) + 2, 0.0);  // 1-based, NL + 1 values
    SIGVP[1] = q;
    double sigBot = q;
    for (int I = 1; I <= NL; ++I) {
        const auto i = static_cast<std::size_t>(I);
        const int J = I - NDRY;
        const bool saturated = c.NLW > 0 && J >= 1;
        L.PHI(i) = std::tan(L.PHI(i) * kDegToRad);
        const double sigTop = sigBot;
        if (!saturated)
            sigBot = sigTop + L.RHO(i) * ACG * L.THICK(i);
        else
            sigBot = sigTop + (L.RHO(i) - c.RHOW) * ACG * L.THICK(i);
        SIGVP[i + 1] = (sigTop + sigBot) / 2.0;
        if (saturated) {
            const auto j = static_cast<std::size_t>(J);
            S.PHIPT(j) = std::tan(S.PHIPT(j) * kDegToRad);
            S.BU(j) = S.BU(j) / (2.0 * (L.SIGV(i) * L.SIGV(i)));
            S.KAPPA(j) = S.KAPPA(j) * L.SIGV(i);
        }
    }
    setup.SVWT = setup.SVWT / ACG;

    // Thickness and stress-profile records of the time-history files.
    {
        std::vector<std::byte> rec;
        for (int I = 1; I <= NL; ++I) rec::appendImage(rec, static_cast<float>(L.THICK(static_cast<std::size_t>(I))));
        units.tim.writeRecord(rec);
        rec.clear();
        for (int k = 1; k <= NL + 1; ++k) rec::appendImage(rec, static_cast<float>(SIGVP[static_cast<std::size_t>(k)]));
        units.tim.writeRecord(rec);
        std::vector<rec::Value> stresses;
        for (int k = 2; k <= NL + 1; ++k) stresses.emplace_back(static_cast<float>(SIGVP[static_cast<std::size_t>(k)]));
        units.text.printList(stresses);
    }

    // Values for the driver and the later routines.
    setup.IRVCNT = c.IRVMAX - 1;
    setup.NPRCNT = c.NPRC - 1;
    setup.NWAVE = 3 * c.NSTEP;
    if (c.INDELA == 1) {
        setup.WBASE = std::sqrt(setup.GBASE * setup.WBASE);
        setup.GBASE = 2.0 * setup.WBASE;
    }
    setup.DT12 = c.DT / 12.0;
    setup.PHIFAC = kPHIFAC;

    if (layerRenewal) layerRenewal(run, setup);

    // A total-stress analysis treats every layer as dry from here on.
    if (c.ISTP == 0) c.NLW = 0;
}

}  // namespace morv
