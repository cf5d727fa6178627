// session.h - the program-wide state of the front end: the case and the results of the last
// run. One Session lives as long as the program; windows read and change it directly.
#pragma once

#include "app/case_data.h"
#include "report/depth_plot_settings.h"
#include "app/result_store.h"

namespace morv::app {

struct Session {
    CaseData caseData;
    ResultStore results;
    DepthScale depth;
};

}  // namespace morv::app
