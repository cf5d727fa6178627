// wkarea.h - the work-area figures of a run: where each array of the analysis would start in
// one array of 4-byte words, the start S of the shared scratch region, and its extent MAXA.
//
// The arrays themselves live in the structs of state.h; these figures are computed only for
// the listing line "Max area used for calculation" and for anyone who wants to compare the
// memory a case needs. A double takes 2 words, an integer or single-precision value 1.
// With n = NLW, m = NL, k = NN = NL + 1, f = NFE = 4 NLW, F = f + 1 (0 when NLW = 0) and
// r = NREV: S = 1 + 22n + 8F + 40f + 64m + 99k + 4rm.
#pragma once

#include <string_view>
#include <vector>

#include "records/printer.h"

namespace morv {

struct WorkArea {
    struct Array {
        std::string_view name;
        long long start;  // first word
        long long words;
    };
    int NN = 0;                 // NL + 1
    int NFE = 0;                // 4 NLW
    std::vector<Array> arrays;  // in the order of the area
    long long S = 0;            // first word after OUTU: start of the shared scratch region
    long long ends[6] = {};     // ends of the six uses of the scratch region
    long long MAXA = 0;         // the largest end

    // Start word of the named array; -1 when there is none of that name.
    long long start(std::string_view name) const;
};

// Partitions the work area for NL layers, NLW of them saturated, NREV reversal points.
WorkArea WKAREA(int NL, int NLW, int NREV);

// Prints "(/,/,' Max area used for calculation =',I8)" with MAXA on the listing.
void printWorkArea(rec::Printer& listing, const WorkArea& wa);

}  // namespace morv
