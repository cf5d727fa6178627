// calibration_aids.h - how the soil profile editor and its two calibration aids meet: the
// liquefaction-strength calculator (R20 and R5 from the N-value) and the element simulation
// (Bp and Bu).
//
// The editor shows an aid without modality for its grid's current row and column and hands it
// what the aid reads of that row (CalRInput, KarvelInput). While it is open the aid talks back
// through the CalibrationHost it was given: aidOpened() disables the editor window, an adopted
// result goes into the working copy and the grid cells of the row (R20, R5 into columns 28, 29;
// Bp, Bu into columns 30, 31 with the four simulation settings) with the picture "0.000", and
// aidClosed() enables the editor again and gives its grid the focus. An aid closed without
// adopting writes nothing.
//
// The aid is a dialog of the editor's window (owner()): the window system keeps it above the
// editor, and it stays usable while the editor is disabled. The disabled editor, brought forward
// by the main window's button, brings the aid forward with it (restored when it was minimised)
// instead of standing in front of it unusable.
//
// The aid goes with the editor: the editor closed by the program (its case replaced, the program
// ended) closes an aid still open, without adopting anything. An aid that holds a result not yet
// adopted says so (app::UnstoredInput), and the editor counts it as its own.
#pragma once

#include "layers/layer_editor.h"

class QWidget;

namespace morv::layers {

class CalibrationHost {
public:
    virtual ~CalibrationHost() = default;
    // The editor's window, the aid's owner.
    virtual QWidget* owner() = 0;
    virtual void aidOpened() = 0;
    virtual void adoptStrength(float R20, float R5) = 0;
    virtual void adoptSimulation(const KarvelResult& result) = 0;
    virtual void aidClosed() = 0;
};

class CalibrationAids {
public:
    virtual ~CalibrationAids() = default;
    // "Ｎ値からの液状化強度（道路橋）": the calculator frmCalR. Returns its window (null when none
    // is shown).
    virtual QWidget* showCalR(const CalRInput& input, CalibrationHost& host) = 0;
    // "Bp，Bu値のシミュレーション": the element-simulation dialog frmKarvel2; returns its window.
    virtual QWidget* showKarvel2(const KarvelInput& input, CalibrationHost& host) = 0;
};

}  // namespace morv::layers
