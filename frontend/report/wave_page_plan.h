// wave_page_plan.h - the time-history page plan: which histories the time-history pages show.
//
// Conventions
//  * Pages 1..PageCount (at most 100), slots 1..PageWaves(page) (at most 20) from top to bottom;
//    the arrays hold indexes 0..100 in each dimension and index 0 is not used.
//  * A channel code is row x 10 + digit: row a layer 1..NL or the base row NL + 1, digit the
//    history (1 acceleration, 8 absolute velocity, 3 displacement, 4 shear stress, 5 shear
//    strain, 7 excess pore-water pressure ratio); 0 is an empty slot.
//  * The plan lives for one run of the program, starts zeroed with empty titles, and is never
//    saved. Lengths and scales of 0 mean the whole record and an automatic scale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace morv::report {

struct WavePagePlan {
    static constexpr int kMaxIndex = 100;
    static constexpr int kReportSlots = 6;  // panels of a report acceleration page

    std::int16_t PageCount = 0;
    std::int16_t PageClip = 0;  // 1: curves are cut at the amplitude scale
    std::array<std::int16_t, kMaxIndex + 1> PageWaves{};
    std::array<float, kMaxIndex + 1> PageLength{};
    std::array<std::int16_t, kMaxIndex + 1> PageOrient{};  // 1 portrait, 2 landscape
    std::array<std::string, kMaxIndex + 1> PageTitle{};
    std::array<std::array<std::int16_t, kMaxIndex + 1>, kMaxIndex + 1> PageChannel{};  // [page][slot]
    std::array<std::array<float, kMaxIndex + 1>, kMaxIndex + 1> PageScale{};          // [page][slot]

    bool operator==(const WavePagePlan&) const = default;

    // A fixed amplitude scale the panels can draw: positive, with five times it (the top label
    // of a pore-pressure ratio panel) and 1000 over it finite in single precision. (A scale of
    // 0 stands for the automatic scale and is no fixed scale.)
    static bool DrawableScale(float v);

    static int ChannelRow(int code) { return code / 10; }
    static int ChannelDigit(int code) { return code % 10; }

    // The reports' acceleration pages for a column of nl layers and its base row: PageCount =
    // nl \ 6 + 1, so that the base row always has a slot,
    // six slots a page titled "加速度時刻歴波形　#" and the page number, the slots in order
    // holding the accelerations of rows 1, 2, 3, ... (a row beyond the base row nl + 1 leaves
    // its slot empty). Lengths, scales, orientations and the clipping option stay as they are.
    // nl outside 1..99 is taken to the nearest end of that range.
    void SetAccelerationPages(int nl);

    // Empties the slots of a page whose row no longer exists in a column of nl layers
    // (row > nl + 1), as the plan's readers do when they show the page. Returns how many.
    int ClearStaleChannels(int page, int nl);
};

}  // namespace morv::report
