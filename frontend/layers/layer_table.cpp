// layer_table.cpp - filling the working copy from the case.
#include "layers/layer_table.h"

#include "layers/layer_formulas.h"

namespace morv::layers {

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
    computeG0Conf(*this, i);
}

void LayerTable::loadFrom(const CaseData& c) {
    EditNL = c.NL;
    EditWlay = c.Wlay;
    EditNLW = c.NLW;
    for (int i = 1; i <= c.NL + 1 && i < kRows; ++i) copyRowFrom(c, i);
}

}  // namespace morv::layers
