// sample_case.h - a full case for the case-file, deck and window tests: the soil editor's
// built-in 16-layer sample profile over an elastic base, effective-stress analysis, the Kobe
// record NIS090.AT2; and its run by the real engine.
#pragma once

#include <filesystem>
#include <string>

#include "app/case_data.h"
#include "app/run_case.h"
#include "app/session.h"

namespace morv::app::testing {

// The start values with the 16-layer sample profile committed (NL 16, NLW 11, Wlay 6) and the
// wave card settings of NIS090.AT2 (4096 values at 0.01 s, in g, multiplied by 9.81).
CaseData sampleCase();

// The sample case ready to run in folder: the wave file waveSource copied into folder/waves,
// the data folder folder/data, the engine beside engineExe, the case name "sample".
CaseData sampleCaseIn(const std::filesystem::path& folder, const std::filesystem::path& waveSource,
                      const std::filesystem::path& engineExe);

// The sample case (sampleCaseIn) run through the front end by the real engine engineExe:
// the case into session.caseData, its results into session.results and session.depth. The deck
// the engine was given and its "F.20" are kept as folder/"FORT.5" and folder/"F.20". Empty
// when the run succeeded, else the message the run showed.
std::string runSampleCase(Session& session, const std::filesystem::path& folder,
                          const std::filesystem::path& waveSource, const std::filesystem::path& engineExe);

}  // namespace morv::app::testing
