// case_diff.cpp - member-by-member comparison of two cases.
#include "case_diff.h"

#include <sstream>


#define MORV_ROWS(X)                                                                            \
    X(LayBelowWater) X(LayDepth) X(LayThick) X(LayMidDepth) X(LayGamma) X(LaySigV) X(LaySigM)     \
    X(LayVs) X(LayG0) X(LayN) X(LayFc) X(LayD50) X(LayMv) X(LayPerm) X(LayRefStrain) X(LayTauF)   \
    X(LayPhi) X(LayThetaS) X(LayR20) X(LayR5) X(LayBp) X(LayBu) X(LayIFGST) X(LayIFGEF)           \
    X(LayG0Mode) X(LayCA) X(LayCB) X(LayCC) X(LayRFType) X(LayROBETA) X(LayROSTRN)                \
    X(LaySimIPHI) X(LaySimNSUB) X(LaySimILIQ) X(LaySimGAMLIQ)

namespace morv::app::testing {

std::string caseDiff(const CaseData& a, const CaseData& b) {
    std::ostringstream out;
    out.precision(9);
#define X(m) \
    if (a.m != b.m) out << #m << ": " << +a.m << " != " << +b.m << "\n";
#define XS(m) \
    if (a.m != b.m) out << #m << ": \"" << a.m << "\" != \"" << b.m << "\"\n";
    XS(TITLE) XS(FORMT) XS(LDTTL) XS(WaveFolder) XS(WavePath) XS(WorkFolder) XS(DataFolder)
    XS(EngineFolder) XS(CasePath) XS(CaseName) XS(StepState)
    X(IRCAL) X(IPHI) X(IRNM) X(IRVMAX) X(NPRC) X(NPRM) X(ISTP) X(KUBC) X(INDELA) X(IDAMP) X(NREV)
    X(ACG) X(RHOW) X(MS) X(ALPHA) X(BETA) X(NL) X(Wlay) X(NLW) X(KIND) X(IFGPRT) X(IWDIV) X(NDATA)
    X(DT) X(TEND) X(PMUL) X(PMAX) X(NSKP)
#undef X
#undef XS
#define X(m)                                                                                  \
    for (int i = 0; i < CaseData::kRows; ++i)                                                 \
        if (a.m[i] != b.m[i]) out << #m << "[" << i << "]: " << +a.m[i] << " != " << +b.m[i] << "\n";
    MORV_ROWS(X)
#undef X
    for (int k = 0; k < CaseData::kKinds; ++k)
        for (int i = 0; i < CaseData::kRows; ++i)
            if (a.OutWaveSel[k][i] != b.OutWaveSel[k][i])
                out << "OutWaveSel[" << k << "][" << i << "]: " << a.OutWaveSel[k][i]
                    << " != " << b.OutWaveSel[k][i] << "\n";
    return out.str();
}

}  // namespace morv::app::testing
