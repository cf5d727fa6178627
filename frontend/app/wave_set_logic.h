// wave_set_logic.h - the output time-history selection (frmWaveSet) without its widgets: which
// rows and boxes the twelve slots show, the scrolling, and every click stored at once.
//
// Conventions
//  * Twelve slots (0..11) show rows offset + 1 .. offset + 12 of the column: layers 1..NL and
//    the base row NL + 1. Each slot has a label and one box per kind: 1 ACC, 2 VEL, 3 DIS,
//    4 STRS, 5 STRN, 6 PWPR.
//  * A click writes the box's value into the case's OutWaveSel at once; there is no cancel.
//    Hiding a box does not clear its flag.
//  * The scroll offset belongs to the dialog for the whole run of the program; the close button
//    sets it back to 0.
#pragma once

#include <array>
#include <string>

#include "app/case_data.h"

namespace morv::app {

inline constexpr int kWaveSetSlots = 12;
inline constexpr int kWaveSetKinds = 6;  // kinds 1..6

// What one slot shows.
struct WaveSetSlot {
    int row = 0;                 // offset + slot + 1
    bool visible = false;        // the label and the ACC, VEL, DIS boxes
    std::string label;           // "Layer No.5" or "基盤"
    std::array<bool, kWaveSetKinds + 1> boxVisible{};  // [kind 1..6]
    std::array<int, kWaveSetKinds + 1> value{};        // [kind 1..6]: OutWaveSel of the row
};

struct WaveSetView {
    std::array<WaveSetSlot, kWaveSetSlots> slots;
    int absDisSlot = -1;  // the slot of the base row, beside which "←基盤のみ絶対変位" stands; -1 hidden
};

class WaveSetLogic {
public:
    explicit WaveSetLogic(CaseData& c) : c_(c) {}

    // ShowLayerRows: the slots for the current offset and the case as it is now.
    WaveSetView view() const;

    // A box of slot s and kind k (1..6) was set to `value` (0 or 1).
    void click(int slot, int kind, int value);

    // The scroll buttons; true when the button acts (the rows are then shown again), false when
    // it does nothing.
    bool down();   // "↓"
    bool down2();  // "↓↓"
    bool up();     // "↑"
    bool up2();    // "↑↑"

    // "閉じる": the offset goes back to 0. The caller marks step 5 on the main window.
    void close() { offset_ = 0; }

    int offset() const { return offset_; }

private:
    bool scrollDown(int by);
    bool scrollUp(int by);

    CaseData& c_;
    int offset_ = 0;
};

}  // namespace morv::app
