// karvel_form.h - the element-simulation dialog without its widgets: the texts of its boxes,
// its three option choices and the strain criterion, what loading, the sample, the option
// choices, leaving the R5 and R20 boxes, a computation and adoption do with them.
//
// Conventions
//  * Numbers are read from the boxes by their leading number (empty or non-numeric reads 0); the
//    program's texts of a value that is not finite ("Inf", "NaN") read as that value.
//  * Option codes outside their range (a case file written elsewhere) take the defaults of a
//    new layer when the dialog loads: IPHI 0, NSUB 1 (undrained), ILIQ 1 (strain given).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calibration/element_simulation.h"
#include "calibration/windows/target_ratios.h"
#include "layers/layer_editor.h"

namespace morv::calibration {

class Karvel2Form {
public:
    // The boxes, the first fifteen in the order of the Enter ring.
    enum Box {
        TxtSimTitle, TxtBp, TxtBu, TxtKappa, TxtTheta, TxtFai, TxtR05, txtR20, TxtG0, TxtSm,
        txtSigv, txtNEND, TxtAmpMax, TxtAmpMini, txtTauinc, txtGAMLIQ, kBoxCount
    };
    static constexpr int kRingSize = txtTauinc + 1;

    // Fills the boxes and options from the editor's row.
    void load(const layers::KarvelInput& in);
    // "Sample Data": the sample layer (the question is the window's).
    void sample();
    // The liquefaction criterion chosen (0 complete, 1 strain given, 2 initial).
    void chooseILIQ(int index);
    // The focus left TxtR05 or txtR20: the amplitude range follows the targets when the box's
    // number differs from the shared target (and the range is finite).
    void leftTargetBox(Box b, TargetRatios& t);

    // A computation's inputs, or the message and the box that gets the focus: Bp, the half
    // cycles beyond 16 bits, a target R05 or R20 that is not a finite number in single precision
    // (the range follows them), AmpMax and AmpMini (not finite, then not positive) in this
    // order, then whatever the simulation cannot compute (CheckSimulationInputs, a run without
    // levels included). R05 and R20 are taken from their boxes on the way, as the checks after
    // them let them stand.
    struct Prepared {
        std::optional<SimulationInputs> inputs;
        std::string message;
        Box focus = TxtBp;
    };
    Prepared prepare(TargetRatios& t) const;
    // After a run: the options and criterion the simulation actually used.
    void ranWith(const SimulationInputs& in);

    // Why adoption cannot write the boxes back: Bp or Bu that is not a finite number in single
    // precision (typed beyond it, "nan"), named with the box that gets the focus; the checks of
    // the editor would refuse it. Nothing when adoption can go on.
    struct Refusal {
        std::string message;
        Box focus = TxtBp;
    };
    std::optional<Refusal> adoptionRefusal() const;
    // What adoption writes back.
    layers::KarvelResult adopted() const;

    std::array<std::string, kBoxCount> box;
    std::int16_t IPHI = 0, NSUB = 1, ILIQ = 1;
    float GAMLIQ = 3.75f;
    bool strainBoxShown = true;
    int row = 0, col = 0;
};

}  // namespace morv::calibration
