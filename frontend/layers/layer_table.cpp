// layer_table.cpp - filling the working copy from the case and storing it back.
#include "layers/layer_table.h"

#include "layers/layer_formulas.h"

namespace morv::layers {

// Copies each column of committed row i as it stands, with no checks.
void LayerTable::copyRowFrom(const CaseData& c, int i) {
    EditBelowWater[i] = c.LayBelowWater[i];
    EditDepth[i] = c.LayDepth[i];
    EditThick[i] = c.LayThick[i];
    EditMidDepth[i] = c.LayMidDepth[i];
    EditGamma[i] = c.LayGamma[i];
    EditSigV[i] = c.LaySigV[i];
    EditSigM[i] = c.LaySigM[i];
    EditVs[i] = c.LayVs[i];
    EditG0[i] = c.LayG0[i];
    EditN[i] = c.LayN[i];
    EditFc[i] = c.LayFc[i];
    EditD50[i] = c.LayD50[i];
    EditMv[i] = c.LayMv[i];
    EditPerm[i] = c.LayPerm[i];
    EditRefStrain[i] = c.LayRefStrain[i];
    EditTauF[i] = c.LayTauF[i];
    EditPhi[i] = c.LayPhi[i];
    EditThetaS[i] = c.LayThetaS[i];
    EditR20[i] = c.LayR20[i];
    EditR5[i] = c.LayR5[i];
    EditBp[i] = c.LayBp[i];
    EditBu[i] = c.LayBu[i];
    EditIFGST[i] = c.LayIFGST[i];
    EditIFGEF[i] = c.LayIFGEF[i];
    EditG0Mode[i] = c.LayG0Mode[i];
    EditCA[i] = c.LayCA[i];
    EditCB[i] = c.LayCB[i];
    EditCC[i] = c.LayCC[i];
    EditRFType[i] = c.LayRFType[i];
    EditROBETA[i] = c.LayROBETA[i];
    EditROSTRN[i] = c.LayROSTRN[i];
    EditSimIPHI[i] = c.LaySimIPHI[i];
    EditSimNSUB[i] = c.LaySimNSUB[i];
    EditSimILIQ[i] = c.LaySimILIQ[i];
    EditSimGAMLIQ[i] = c.LaySimGAMLIQ[i];
    // Must run after CA, CB, CC and sigma_v' are copied, because the case holds no such column to
    // copy.
    computeG0Conf(*this, i);
}

void LayerTable::loadFrom(const CaseData& c) {
    // The counts are copied first, because NL bounds the rows copied below.
    EditNL = c.NL;
    EditWlay = c.Wlay;
    EditNLW = c.NLW;
    // Copies rows 1 through NL+1, the base included. The kRows bound keeps an oversized NL from
    // indexing past the arrays. Row 0 and the rows past the base are left as the table already
    // held them.
    for (int i = 1; i <= c.NL + 1 && i < kRows; ++i) copyRowFrom(c, i);
}

void LayerTable::storeInto(CaseData& c) const {
    c.NL = EditNL;
    c.Wlay = EditWlay;
    c.NLW = EditNLW;
    // The loop is bounded by the edited EditNL. If the layer count shrank, the case rows below the
    // new base keep their old contents.
    for (int j = 1; j <= EditNL + 1 && j < LayerTable::kRows; ++j) storeRowInto(c, j);
}

// Mirrors copyRowFrom column for column, except that EditG0Conf has no case column and is not
// written.
void LayerTable::storeRowInto(CaseData& c, int j) const {
    const LayerTable& t = *this;
    c.LayBelowWater[j] = t.EditBelowWater[j];
    c.LayDepth[j] = t.EditDepth[j];
    c.LayThick[j] = t.EditThick[j];
    c.LayMidDepth[j] = t.EditMidDepth[j];
    c.LayGamma[j] = t.EditGamma[j];
    c.LaySigV[j] = t.EditSigV[j];
    c.LaySigM[j] = t.EditSigM[j];
    c.LayVs[j] = t.EditVs[j];
    c.LayG0[j] = t.EditG0[j];
    c.LayN[j] = t.EditN[j];
    c.LayFc[j] = t.EditFc[j];
    c.LayD50[j] = t.EditD50[j];
    c.LayMv[j] = t.EditMv[j];
    c.LayPerm[j] = t.EditPerm[j];
    c.LayRefStrain[j] = t.EditRefStrain[j];
    c.LayTauF[j] = t.EditTauF[j];
    c.LayPhi[j] = t.EditPhi[j];
    c.LayThetaS[j] = t.EditThetaS[j];
    c.LayR20[j] = t.EditR20[j];
    c.LayR5[j] = t.EditR5[j];
    c.LayBp[j] = t.EditBp[j];
    c.LayBu[j] = t.EditBu[j];
    c.LayIFGST[j] = t.EditIFGST[j];
    c.LayIFGEF[j] = t.EditIFGEF[j];
    c.LayG0Mode[j] = t.EditG0Mode[j];
    c.LayCA[j] = t.EditCA[j];
    c.LayCB[j] = t.EditCB[j];
    c.LayCC[j] = t.EditCC[j];
    c.LayRFType[j] = t.EditRFType[j];
    c.LayROBETA[j] = t.EditROBETA[j];
    c.LayROSTRN[j] = t.EditROSTRN[j];
    c.LaySimIPHI[j] = t.EditSimIPHI[j];
    c.LaySimNSUB[j] = t.EditSimNSUB[j];
    c.LaySimILIQ[j] = t.EditSimILIQ[j];
    c.LaySimGAMLIQ[j] = t.EditSimGAMLIQ[j];
}

}  // namespace morv::layers
