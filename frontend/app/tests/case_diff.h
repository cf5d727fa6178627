// case_diff.h - names the members in which two cases differ, for readable test failures.
#pragma once

#include <string>

#include "app/case_data.h"

namespace morv::app::testing {

// "" when equal; else one line per differing member ("LayCC[3]: 0.41 != 0.4").
std::string caseDiff(const CaseData& a, const CaseData& b);

}  // namespace morv::app::testing
