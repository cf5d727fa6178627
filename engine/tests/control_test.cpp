// Control cards and work-area figures as routines: defaults of cards 1 and 2, and the start
// words, S and MAXA of the work area for the cases worked by hand.
#include <gtest/gtest.h>

#include "cards.h"
#include "wkarea.h"

using morv::Card1;
using morv::Card2;
using morv::Control;

TEST(ControlCards, DefaultsBeforeAndAfterTheEcho) {
    Card1 c1;
    c1.TITLE = std::string(60, 'a');
    c1.IRCAL = 0;
    c1.IRNM = 0;
    c1.IRVMAX = -3;
    Card2 c2;
    c2.NREV = 0;
    c2.ACG = 0.0;
    c2.RHOW = 1.0;
    c2.MS = 2.0;
    Control ctl;
    morv::takeControlCards(c1, c2, ctl);
    EXPECT_EQ(ctl.TITLE, std::string(60, 'a') + "    ");
    EXPECT_EQ(ctl.IRCAL, 1);  // 1 - card value: blank column 61 means "perform"
    EXPECT_EQ(ctl.IRNM, 1);
    EXPECT_EQ(ctl.IRVMAX, 1);
    EXPECT_EQ(ctl.NREV, 0);  // as read until after the echo
    morv::applyControlDefaults(ctl);
    EXPECT_EQ(ctl.NREV, 40);
    EXPECT_EQ(ctl.ACG, 9.8100004196167);  // 9.81 in single precision
    EXPECT_DOUBLE_EQ(ctl.RHOW, 1.0 / 9.8100004196167);
    EXPECT_DOUBLE_EQ(ctl.MS, 2.0 / 9.8100004196167);

    c1.IRCAL = 1;
    c2.ACG = 10.0;
    morv::takeControlCards(c1, c2, ctl);
    morv::applyControlDefaults(ctl);
    EXPECT_EQ(ctl.IRCAL, 0);
    EXPECT_EQ(ctl.ACG, 10.0);
    EXPECT_DOUBLE_EQ(ctl.RHOW, 0.1);
}

TEST(WorkArea, WorkedValues) {
    struct C {
        int NL, NLW, NREV;
        long long S, MAXA;
    };
    // S = 1 + 22n + 8F + 40f + 64m + 99k + 4rm (n = NLW, m = NL, k = NL + 1, f = 4 NLW,
    // F = f + 1 or 0). 2/1/40: 1 + 22 + 40 + 160 + 128 + 297 + 320 = 968, MAXA from the
    // sub-stepping end 968 + 98 + 4 + 30 + 11 = 1111. 1/0/40: 1 + 64 + 198 + 160 = 423,
    // 423 + 98 + 2 + 20 + 11 = 554. 10/5/40: 1 + 110 + 168 + 800 + 640 + 1089 + 1600 = 4408,
    // 4408 + 98 + 20 + 110 + 11 = 4647.
    const std::vector<C> table = {{2, 1, 40, 968, 1111}, {1, 0, 40, 423, 554}, {10, 5, 40, 4408, 4647}};
    for (const C& c : table) {
        auto wa = morv::WKAREA(c.NL, c.NLW, c.NREV);
        EXPECT_EQ(wa.S, c.S) << c.NL;
        EXPECT_EQ(wa.MAXA, c.MAXA) << c.NL;
        EXPECT_EQ(wa.NN, c.NL + 1);
        EXPECT_EQ(wa.NFE, 4 * c.NLW);
        // For NLW > 0 S also equals 108 + 163 NL + 214 NLW + 4 NL NREV.
        if (c.NLW > 0) {
            EXPECT_EQ(wa.S, 108 + 163 * c.NL + 214 * c.NLW + 4 * c.NL * c.NREV);
        }
    }
}

TEST(WorkArea, StartWords) {
    auto wa = morv::WKAREA(2, 1, 40);
    const std::vector<std::pair<const char*, long long>> starts = {
        {"BP", 1},      {"LIQFLG", 22}, {"TLIQ", 24},  {"QF", 32},    {"IWLAY", 232}, {"G0", 233}, {"REVA", 321},
        {"IREV", 641},  {"MMUL", 663},  {"DIS", 747},  {"XMAXI", 783}, {"OUTA", 951}, {"OUTU", 966},
    };
    for (const auto& [name, word] : starts) EXPECT_EQ(wa.start(name), word) << name;
    // Arrays follow one another without gaps, up to S.
    for (std::size_t i = 1; i < wa.arrays.size(); ++i)
        EXPECT_EQ(wa.arrays[i].start, wa.arrays[i - 1].start + wa.arrays[i - 1].words) << wa.arrays[i].name;
    EXPECT_EQ(wa.arrays.back().start + wa.arrays.back().words, wa.S);
    EXPECT_EQ(wa.arrays.size(), 83u);

    // Without saturated layers the flow arrays take no words: IWLAY and G0 both start at 6.
    auto dry = morv::WKAREA(1, 0, 40);
    EXPECT_EQ(dry.start("IWLAY"), 6);
    EXPECT_EQ(dry.start("G0"), 6);
}
