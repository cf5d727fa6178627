// selected_waves.h - the selected-waves file "ResultW.out": the time histories that the user
// picked for the output table, as comma-separated columns.
//
// Conventions
//  * The selection is the case's table of flags OutWaveSel [kind 0..6][row 0..100]; kinds 1..6
//    are ACC, VEL, DIS, STRS, STRN, PWPR and rows 1..NL+1 are used (row NL+1 is the base). A
//    flag of 1 selects.
//  * Columns: ACC = acceleration x 100 (cm/s/s); VEL = absolute velocity x 100 (cm/s);
//    DIS = relative displacement x 100 (cm), for the base row the absolute displacement;
//    STRS = shear stress (kN/m2); STRN = shear strain (%); PWPR = excess pore-water pressure over
//    the largest effective vertical stress of the layer.
//  * Text: ASCII, CR LF line ends. Numbers are written with the text library's patterns
//    (text/format_pattern.h): "." whatever the locale, rounded halves away from zero on the
//    value's decimal text (7 significant digits for the values, the precision the store holds
//    them in, 15 for the time, which is the product of the slot index and DT in double
//    precision). The values are worked out from the stored ones in double precision: a value in
//    cm (x 100), or a ratio to a small effective stress, can lie beyond single precision and is
//    written as the number it is.
#pragma once

#include <filesystem>
#include <vector>

#include "app/case_data.h"
#include "app/result_store.h"
#include "text/text_file.h"

namespace morv::app {

using OutWaveSelTable = CaseData::OutWaveSelTable;

enum class SelectedWavesStatus {
    NothingSelected,  // no flag of kinds 1..6 and rows 1..nl+1 is 1: no file is written
    Written,
    Failed,           // the file could not be written; an older file of the name stays as it was
};

// Writes the selected histories of `store` into the file `path` (created or replaced, whole or
// not at all): a header line
// "   time(s)" followed by ", LayNN" and the kind's suffix per selected history (kinds 1 to 6,
// within a kind rows 1 to nl+1), then ndata lines j = 1..ndata: the time (j - 1) x dt as
// " 0.0000E+0", and per column ", " (value not negative) or "," (negative) and the value as
// "0.0000E+00". Slots beyond the stored ones read as 0. When it is Failed, why in *failure when
// given.
SelectedWavesStatus WriteSelectedWaves(const std::filesystem::path& path, const ResultStore& store,
                                       const OutWaveSelTable& selection, int nl, int ndata, float dt,
                                       text::FileResult* failure = nullptr);

// One column of a wave table: a kind of the selection (1 ACC, 2 VEL, 3 DIS, 4 STRS, 5 STRN,
// 6 PWPR) and a row 1..nl+1.
struct WaveColumn {
    int kind;
    int row;
};

// The same table for the given columns, in their order. With no column the header is
// "   time(s)" alone and every line holds only the time. Written or Failed (why in *failure
// when given).
SelectedWavesStatus WriteWaveColumns(const std::filesystem::path& path, const ResultStore& store,
                                     const std::vector<WaveColumn>& columns, int nl, int ndata, float dt,
                                     text::FileResult* failure = nullptr);

}  // namespace morv::app
