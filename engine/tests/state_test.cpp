#include <gtest/gtest.h>

#include "state.h"

// The arrays are sized from NL, NLW and NREV, and the flow-node arrays vanish without
// saturated layers.
TEST(RunState, SizesFollowTheLayerCounts) {
    morv::RunState s;
    s.ctl.NL = 2;
    s.ctl.NLW = 1;
    s.ctl.NREV = 40;
    s.sizeAll();
    EXPECT_EQ(s.ctl.NN, 3);
    EXPECT_EQ(s.ctl.NFE, 4);
    EXPECT_EQ(s.lay.REVA.rows(), 40u);
    EXPECT_EQ(s.lay.REVA.cols(), 2u);
    EXPECT_EQ(s.flow.QF.size(), 5u);
    s.ctl.NLW = 0;
    s.sizeAll();
    EXPECT_EQ(s.flow.QF.size(), 0u);
    s.lay.REVA(40, 2) = 1.5;
    EXPECT_EQ(s.lay.REVA.col(2)[39], 1.5);
}
