// karvel_form.cpp - the element-simulation dialog's logic; see karvel_form.h.
#include "calibration/windows/karvel_form.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "calibration/strength_calc.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::calibration {
namespace {

std::int16_t inRange(std::int16_t v, std::int16_t last, std::int16_t fallback) {
    return v >= 0 && v <= last ? v : fallback;
}

// The box an input of the simulation is read from.
Karvel2Form::Box BoxOf(SimulationInput input) {
    using I = SimulationInput;
    switch (input) {
        case I::Bp: return Karvel2Form::TxtBp;
        case I::Bu: return Karvel2Form::TxtBu;
        case I::kappa: return Karvel2Form::TxtKappa;
        case I::thetaS: return Karvel2Form::TxtTheta;
        case I::phi: return Karvel2Form::TxtFai;
        case I::G0: return Karvel2Form::TxtG0;
        case I::Sm: return Karvel2Form::TxtSm;
        case I::sigv: return Karvel2Form::txtSigv;
        case I::NEND: return Karvel2Form::txtNEND;
        case I::AmpMax: return Karvel2Form::TxtAmpMax;
        case I::AmpMini: return Karvel2Form::TxtAmpMini;
        case I::Tauinc: return Karvel2Form::txtTauinc;
        case I::GAMLIQ: return Karvel2Form::txtGAMLIQ;
    }
    return Karvel2Form::TxtSimTitle;
}

}  // namespace

void Karvel2Form::load(const layers::KarvelInput& in) {
    row = in.row;
    col = in.col;
    box.fill({});
    box[TxtSimTitle] = "No." + text::formatWhole(in.row, "0") + " Layer Data for KARVEL-2";
    box[TxtBp] = in.Bp;
    box[TxtBu] = in.Bu;
    box[TxtKappa] = "0.06";
    box[TxtTheta] = in.ThetaS;
    box[TxtFai] = in.Phi;
    box[TxtR05] = in.R5;
    box[txtR20] = in.R20;
    // The range brackets the targets by a fifth of their difference on either side. Targets
    // that give no finite range leave it empty rather than show Inf or NaN; a computation then
    // names the target at fault.
    const float D = in.EditR5 - in.EditR20;
    const float AmpMax = static_cast<float>(in.EditR5 + 0.2 * D);
    const float AmpMini = static_cast<float>(in.EditR20 - 0.2 * D);
    if (std::isfinite(AmpMax) && std::isfinite(AmpMini)) {
        box[TxtAmpMax] = text::formatSingle(AmpMax, "0.0000");
        box[TxtAmpMini] = text::formatSingle(AmpMini, "0.0000");
    }
    box[TxtG0] = in.Go;
    box[TxtSm] = "0.5";
    box[txtSigv] = in.SigV;
    box[txtNEND] = "200";
    box[txtTauinc] = "-10.";
    IPHI = inRange(in.IPHI, 1, 0);
    NSUB = inRange(in.NSUB, 1, 1);
    chooseILIQ(inRange(in.ILIQ, 2, 1));
    GAMLIQ = in.GAMLIQ;
    box[txtGAMLIQ] = text::generalSingle(GAMLIQ);
}

void Karvel2Form::sample() {
    box[TxtSimTitle] = "Sample Layer Data for KARVEL-2";
    box[TxtBp] = "3.18";
    box[TxtBu] = "0.109";
    box[TxtKappa] = "0.06";
    box[TxtTheta] = "34.2";
    box[TxtFai] = "37.8";
    box[TxtR05] = "0.233";
    box[txtR20] = "0.183";
    box[TxtG0] = "13520";
    box[TxtSm] = "0.5";
    box[txtSigv] = "7.404";
    box[txtNEND] = "200";
    box[TxtAmpMax] = "0.26";
    box[TxtAmpMini] = "0.16";
    box[txtTauinc] = "-10";
    IPHI = 0;
    NSUB = 1;
    chooseILIQ(1);
    box[txtGAMLIQ] = "3.75";
}

void Karvel2Form::chooseILIQ(int index) {
    ILIQ = static_cast<std::int16_t>(index);
    strainBoxShown = index == 1;
    if (index == 1 && GAMLIQ == 0.0f) {
        GAMLIQ = 3.75f;
        box[txtGAMLIQ] = "3.75";
    }
}

void Karvel2Form::leftTargetBox(Box b, TargetRatios& t) {
    const float shown = AidNumber(box[b]);
    if (shown == (b == TxtR05 ? t.R05 : t.R20)) return;
    t.R05 = AidNumber(box[TxtR05]);
    t.R20 = AidNumber(box[txtR20]);
    const float D = t.R05 - t.R20;
    const double AmpMax = t.R05 + 0.2 * static_cast<double>(D);
    const double AmpMini = t.R20 - 0.2 * static_cast<double>(D);
    // Targets beyond single precision give no range: the boxes keep theirs rather than show Inf
    // or NaN, and a computation names the target at fault.
    if (!std::isfinite(AmpMax) || !std::isfinite(AmpMini)) return;
    box[TxtAmpMax] = text::generalDouble(AmpMax);
    box[TxtAmpMini] = text::generalDouble(AmpMini);
}

Karvel2Form::Prepared Karvel2Form::prepare(TargetRatios& t) const {
    Prepared p;
    SimulationInputs in;
    in.title = box[TxtSimTitle];
    in.pore.Bp = AidNumber(box[TxtBp]);
    if (!(in.pore.Bp > 0.0f)) {
        p.message = "Bp値が0もしくは負の値です";
        p.focus = TxtBp;
        return p;
    }
    in.pore.Bu = AidNumber(box[TxtBu]);
    in.pore.kappa = AidNumber(box[TxtKappa]);
    in.pore.thetaS = AidNumber(box[TxtTheta]);
    in.pore.phi = AidNumber(box[TxtFai]);
    t.R05 = AidNumber(box[TxtR05]);
    t.R20 = AidNumber(box[txtR20]);
    in.G0 = AidNumber(box[TxtG0]);
    in.Sm = AidNumber(box[TxtSm]);
    in.sigv = AidNumber(box[txtSigv]);
    // A count of half cycles beyond 16 bits cannot be run: refused like the checks below.
    const std::optional<std::int16_t> NEND = text::roundToInt16(text::leadingNumber(box[txtNEND]));
    if (!NEND) {
        p.message = "繰り返し数（半）の値が大きすぎます";
        p.focus = txtNEND;
        return p;
    }
    in.NEND = *NEND;
    // The range follows the targets: a target that is not a finite number (the row's R20 still
    // Inf) is named before the range it left unset.
    for (const auto& [target, b, name] : {std::tuple{t.R05, TxtR05, "R5"}, std::tuple{t.R20, txtR20, "R20"}})
        if (const auto why = NotFiniteRefusal(name, target)) {
            p.message = *why;
            p.focus = b;
            return p;
        }
    in.AmpMax = AidNumber(box[TxtAmpMax]);
    if (const auto why = NotFiniteRefusal("最大振幅比", in.AmpMax)) {
        p.message = *why;
        p.focus = TxtAmpMax;
        return p;
    }
    if (!(in.AmpMax > 0.0f)) {
        p.message = "最大振幅比の値が0もしくは負の値です";
        p.focus = TxtAmpMax;
        return p;
    }
    in.AmpMini = AidNumber(box[TxtAmpMini]);
    if (const auto why = NotFiniteRefusal("最小振幅比", in.AmpMini)) {
        p.message = *why;
        p.focus = TxtAmpMini;
        return p;
    }
    if (!(in.AmpMini > 0.0f)) {
        p.message = "最小振幅比の値が0もしくは負の値です";
        p.focus = TxtAmpMini;
        return p;
    }
    in.Tauinc = AidNumber(box[txtTauinc]);
    // The criterion box is read by its leading number: a text that is no number reads 0, which
    // the run then takes as the usual 3.75 % with the strain criterion. A number beyond single
    // precision is refused while the box is shown (the strain criterion); hidden, it is not used.
    in.GAMLIQ = AidNumber(box[txtGAMLIQ]);
    if (!std::isfinite(in.GAMLIQ) && ILIQ != kShearStrainReached) in.GAMLIQ = 0.0f;
    in.IPHI = IPHI;
    in.NSUB = NSUB;
    in.ILIQ = ILIQ;
    // What the simulation cannot compute (a level count outside 1..99, too many half cycles, a
    // stress or modulus that is not positive) is refused here like the checks above, before
    // anything is run, so the last result file and curve stay.
    if (const std::optional<InputRefusal> refusal = CheckSimulationInputs(in, NoLevel::Refused)) {
        p.message = refusal->message;
        p.focus = BoxOf(refusal->input);
        return p;
    }
    p.inputs = in;
    return p;
}

void Karvel2Form::ranWith(const SimulationInputs& in) {
    IPHI = in.IPHI;
    NSUB = in.NSUB;
    ILIQ = in.ILIQ;
    GAMLIQ = in.GAMLIQ;
}

std::optional<Karvel2Form::Refusal> Karvel2Form::adoptionRefusal() const {
    for (const auto& [b, name] : {std::pair{TxtBp, "Bp"}, std::pair{TxtBu, "Bu"}})
        if (const auto why = NotFiniteRefusal(name, AidNumber(box[b]))) return Refusal{*why, b};
    return std::nullopt;
}

layers::KarvelResult Karvel2Form::adopted() const {
    layers::KarvelResult r;
    r.Bp = AidNumber(box[TxtBp]);
    r.Bu = AidNumber(box[TxtBu]);
    r.IPHI = IPHI;
    r.NSUB = NSUB;
    r.ILIQ = ILIQ;
    r.GAMLIQ = GAMLIQ;
    return r;
}

}  // namespace morv::calibration
