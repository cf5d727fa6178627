// sample_case.h - a full case for the case-file and deck tests: the editor's built-in 16-layer
// sample profile over an elastic base, effective-stress analysis, the Kobe record NIS090.AT2.
#pragma once

#include <filesystem>

#include "app/case_data.h"

namespace morv::app::testing {

// The start values with the 16-layer sample profile committed (NL 16, NLW 11, Wlay 6) and the
// wave card settings of NIS090.AT2 (4096 values at 0.01 s, in g, multiplied by 9.81).
CaseData sampleCase();

// The sample case ready to run in folder: the wave file waveSource copied into folder/waves,
// the data folder folder/data, the engine beside engineExe, the case name "sample".
CaseData sampleCaseIn(const std::filesystem::path& folder, const std::filesystem::path& waveSource,
                      const std::filesystem::path& engineExe);

}  // namespace morv::app::testing
