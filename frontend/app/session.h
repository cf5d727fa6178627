// session.h - the program-wide state of the front end: the case and the results of the last
// run. One Session lives as long as the program; windows read and change it directly.
#pragma once

#include "app/case_data.h"
#include "app/result_store.h"
#include "report/depth_plot_settings.h"
#include "report/wave_page_plan.h"

namespace morv::app {

struct Session {
    CaseData caseData;
    ResultStore results;
    DepthScale depth;
    report::PlotItemSettings plotItems;  // the depth-distribution panels of the view and the reports
    report::WavePagePlan wavePlan;       // the time-history pages of the viewer and the reports
};

}  // namespace morv::app
