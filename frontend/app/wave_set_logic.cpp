// wave_set_logic.cpp - rows, boxes and scrolling of the output selection.
#include "app/wave_set_logic.h"

#include <algorithm>

namespace morv::app {

WaveSetView WaveSetLogic::view() const {
    WaveSetView v;
    const int base = c_.NL + 1;
    for (int s = 0; s < kWaveSetSlots; ++s) {
        WaveSetSlot& slot = v.slots[static_cast<std::size_t>(s)];
        const int r = offset_ + s + 1;
        slot.row = r;
        const bool inTable = r >= 1 && r < CaseData::kRows;
        for (int k = 1; k <= kWaveSetKinds; ++k)
            slot.value[static_cast<std::size_t>(k)] = inTable ? c_.OutWaveSel[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] : 0;
        if (r > base || !inTable) continue;
        slot.visible = true;
        slot.label = r == base ? "基盤" : "Layer No." + std::to_string(r);
        if (r == base) v.absDisSlot = s;
        slot.boxVisible[1] = slot.boxVisible[2] = slot.boxVisible[3] = true;
        slot.boxVisible[4] = slot.boxVisible[5] = r != base;
        // the pore-pressure ratio exists only for sand at or below the water table in an
        // effective-stress analysis
        slot.boxVisible[6] = c_.LayBelowWater[static_cast<std::size_t>(r)] == 1 && c_.ISTP == 1 &&
                             c_.LayIFGEF[static_cast<std::size_t>(r)] != 1 && r != base;
    }
    return v;
}

void WaveSetLogic::click(int slot, int kind, int value) {
    const int r = offset_ + slot + 1;
    if (slot < 0 || slot >= kWaveSetSlots || kind < 1 || kind > kWaveSetKinds || r >= CaseData::kRows) return;
    c_.OutWaveSel[static_cast<std::size_t>(kind)][static_cast<std::size_t>(r)] = static_cast<std::int16_t>(value);
}

bool WaveSetLogic::scrollDown(int by) {
    const int last = c_.NL - (kWaveSetSlots - 1);  // the offset that shows the base row last
    if (offset_ > last) return false;
    offset_ = std::min(offset_ + by, last);
    return true;
}

bool WaveSetLogic::scrollUp(int by) {
    if (offset_ <= 0) return false;
    offset_ = std::max(offset_ - by, 0);
    return true;
}

bool WaveSetLogic::down() { return scrollDown(1); }
bool WaveSetLogic::down2() { return scrollDown(kWaveSetSlots); }
bool WaveSetLogic::up() { return scrollUp(1); }
bool WaveSetLogic::up2() { return scrollUp(kWaveSetSlots); }

}  // namespace morv::app
