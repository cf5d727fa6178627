// layer_table.h - the soil editor's working copy of the layer arrays.
//
// Conventions
//  * The editor never edits CaseData while it is open: it copies every per-layer quantity into
//    this table when it opens and copies it back only when the user leaves with the commit.
//  * Names are the committed names with "Edit" for "Lay" (EditDepth for LayDepth, ...). Rows run
//    0..100 as in CaseData: row 0 is the ground surface and stays 0, rows 1..EditNL are the
//    layers, row EditNL+1 is the base.
//  * EditG0Conf (modulus from the confining pressure) exists only here: it is derived from CA,
//    CB, CC and sigma_v' and never stored in the case.
#pragma once

#include <cstdint>

#include "app/case_data.h"

namespace morv::layers {

using app::CaseData;

struct LayerTable {
    static constexpr int kRows = CaseData::kRows;
    static constexpr int kMaxLayers = CaseData::kMaxLayers;
    using RealRows = CaseData::RealRows;
    using IntRows = CaseData::IntRows;

    std::int16_t EditNL = 0;    // layers, base excluded, 1..99
    std::int16_t EditWlay = 0;  // first layer at or below the water table
    std::int16_t EditNLW = 0;   // layers at or below the water table: EditNL - EditWlay + 1

    IntRows EditBelowWater{};
    RealRows EditDepth{};
    RealRows EditThick{};
    RealRows EditMidDepth{};
    RealRows EditGamma{};
    RealRows EditSigV{};
    RealRows EditSigM{};
    RealRows EditVs{};
    IntRows EditG0Mode{};
    RealRows EditCA{};
    RealRows EditCB{};
    RealRows EditCC{};
    RealRows EditG0Conf{};  // working copy only
    RealRows EditG0{};
    RealRows EditN{};
    RealRows EditFc{};
    RealRows EditD50{};
    RealRows EditMv{};
    RealRows EditPerm{};
    RealRows EditRefStrain{};
    IntRows EditIFGST{};
    RealRows EditTauF{};
    RealRows EditPhi{};
    RealRows EditThetaS{};
    IntRows EditRFType{};
    RealRows EditROBETA{};
    RealRows EditROSTRN{};
    IntRows EditIFGEF{};
    RealRows EditR20{};
    RealRows EditR5{};
    RealRows EditBp{};
    RealRows EditBu{};
    IntRows EditSimIPHI{};
    IntRows EditSimNSUB{};
    IntRows EditSimILIQ{};
    RealRows EditSimGAMLIQ{};

    bool operator==(const LayerTable&) const = default;

    int baseRow() const { return EditNL + 1; }
    bool isLayerRow(int r) const { return r >= 1 && r <= EditNL; }

    // Copies committed row i into working row i: the below-water flag, the 30 column arrays and
    // the element-simulation settings; EditG0Conf(i) is derived from CA, CB, CC and sigma_v'.
    void copyRowFrom(const CaseData& c, int i);

    // The opening: counts from the case and rows 1..NL+1 copied.
    void loadFrom(const CaseData& c);
    // The commit: counts and rows 1..EditNL+1 into the case (EditG0Conf stays here).
    void storeInto(CaseData& c) const;
    // Working row j into committed row j.
    void storeRowInto(CaseData& c, int j) const;
};

}  // namespace morv::layers
