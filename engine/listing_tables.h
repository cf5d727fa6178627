// listing_tables.h - the tables of current values and maxima on the listing "F.6", the folding
// of interval maxima into the run maxima, and the closing maxima records of the result files.
//
// Conventions
//  * Node i is the top of layer i, node NN = NL + 1 the base. XMAXI and XMAXT are (14, NN)
//    tables of (value, time) pairs, rows as in stepout.h; XMAXT rows 13 and 14 hold the smallest
//    tangent modulus of each layer and its time, kept by the driver.
//  * Every line goes to the listing Printer as one FORMAT with its items; numbers are never
//    formatted here. Items keep their precision: the single-precision output buffers go as
//    float, the analysis values and the maxima as double, counts as int, the running depth as
//    float (it is a single-precision sum of the layer thicknesses).
//  * A table line whose FORMAT has more data descriptors than items ends at the first one left
//    without a value; the tables rely on that to drop the pore-pressure columns of a dry
//    analysis (NLW = 0) and the liquefaction times a layer has not reached.
//  * NLW is the count after the layer input: 0 in a total-stress analysis.
//  * The item list is kept between lines, so printing allocates nothing once it has grown.
#pragma once

#include <string_view>
#include <vector>

#include "records/printer.h"
#include "result_files.h"
#include "state.h"

namespace morv {

// Folds the interval maxima into the run maxima and starts a new interval:
//  for columns 1..NL and value rows k = 1, 3, 5, 7, 9, 11, and for column NN and k = 1, 3, 9, 11,
//  XMAXI(k) and its time XMAXI(k+1) replace XMAXT(k), XMAXT(k+1) when |XMAXT(k)| <= |XMAXI(k)|
//  (so a later interval wins a tie), and XMAXI(k) is cleared; the time rows of XMAXI stay.
//  XMAXI(5, NN) := XMAXI(6, NN), the end of this interval being the start of the next.
//  Reads and writes nod.XMAXI, nod.XMAXT; reads ctl.NL, ctl.NN. Rows 13, 14 are not touched.
void MAXFOLD(NodalState& nod, const Control& ctl);

class ListingTables {
public:
    explicit ListingTables(rec::Printer& listing);

    // Counts one periodic print (current values or interval maxima) of the run; before the
    // first of them the listing gets the FORMAT "(/,/,/,/,/)" (five empty lines). The driver
    // calls it right before PRTNOW or MAXINTV.
    void countPeriodicPrint();
    int NPRINT() const { return NPRINT_; }

    // Prints the current values of the pass after STEPOUT has filled the output buffers:
    // a heading with TIME, one line per layer (node values, then layer values; with NLW > 0
    // also excess pore pressure, effective stress, G0 and porosity), the base line, and with
    // NLW > 0 the record that begins with "+" carrying IWL (the water-table layer) and WTRSF
    // (the rise of the water table).
    // Reads nod.OUTA, OUTV, OUTD; lay.OUTT, OUTG, OUTS, OUTU, TAUF, GREF, G0, POROS; ctl.NL, NN, NLW.
    void PRTNOW(const LayerState& lay, const NodalState& nod, const Control& ctl, double TIME,
                double WTRSF, int IWL);

    // Prints the table of interval maxima from XMAXI: the heading with the interval's start and
    // end times (XMAXI rows 5 and 6 of the base column), two lines per layer (values with the
    // depth of the node; their times in parentheses below), and the base with the largest
    // relative stress error. Reads nod.XMAXI, lay.THICK, ctl.NL, NN, NLW.
    void MAXINTV(const NodalState& nod, const LayerState& lay, const Control& ctl);

    // Prints the final tables from XMAXT (nodal maxima with depths; layer maxima with the
    // smallest modulus and, with NLW > 0, the times of phase transformation and complete
    // liquefaction TLIQ; the largest relative stress error; the largest number of memorised
    // reversal points MAXREV, with a warning when it reached NREV; with NLW > 0 the count NLIQ
    // of liquefied layers), then writes the closing records: layer and base maxima to
    // "MORVENTA.max", the layer maxima to "MORVENTA.tim" and "F.20", the base maxima to
    // "MORVENTA.tim" and "F.20".
    // Reads nod.XMAXT (its end time in row 6 of column NN), lay.THICK, lay.REVA, lay.TLIQ,
    // ctl.TITLE, PMAX, DT, NL, NN, NLW, NREV; LDTTL is the wave name, 20 characters.
    // Raises MAXREV.
    void MAXFINAL(const NodalState& nod, const LayerState& lay, const Control& ctl, int NLIQ,
                  std::string_view LDTTL, ResultUnits& out);

    // Largest number of memorised reversal points in any layer, found by MAXFINAL (0 before).
    int MAXREV() const { return MAXREV_; }

private:
    void finalTitle(const NodalState& nod, const Control& ctl, std::string_view LDTTL);
    void line(std::string_view format) { out_.print(format, items_); }

    rec::Printer& out_;
    std::vector<rec::Value> items_;
    int NPRINT_ = 0;
    int MAXREV_ = 0;
};

}  // namespace morv
