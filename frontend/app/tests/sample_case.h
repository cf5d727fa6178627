// sample_case.h - a full case for the case-file and deck tests: the editor's built-in 16-layer
// sample profile over an elastic base, effective-stress analysis, the Kobe record NIS090.AT2.
#pragma once

#include "app/case_data.h"

namespace morv::app::testing {

// The start values with the 16-layer sample profile committed (NL 16, NLW 11, Wlay 6) and the
// wave card settings of NIS090.AT2 (4096 values at 0.01 s, in g, multiplied by 9.81).
CaseData sampleCase();

}  // namespace morv::app::testing
