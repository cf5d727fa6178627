// listing_tables.cpp - current values, interval and final maxima on the listing.
#include "listing_tables.h"

#include <cmath>

namespace morv {
namespace {

// Line layouts of the tables.
inline constexpr std::string_view kNowHeadSat =
    "(/,/,' ',50('*'),F8.3,' Second ',65('*'),/,/,'    NP   Abs Acc    Rel Vel    Rel Did    LN    Tau    ','    Tauf      Gamma       Gamr     Excess PP   Sigv''   ','    Gmax     Porosity ')";
inline constexpr std::string_view kNowHeadDry =
    "(/,/,' ',50('*'),F8.3,' Second ',65('*'),/,/,'    NP   Abs Acc    Rel Vel    Rel Dis    LN    Tau    ','    Tauf      Gamma       Gamr ')";
inline constexpr std::string_view kNowLayer =
    "(1X,I5,3E11.4E2,I5,8E11.4E2)";
inline constexpr std::string_view kNowBase =
    "(1X,I5,3E11.4E2,2X,'(Absolute value)')";
inline constexpr std::string_view kNowWaterTable =
    "('+',80X,'IWL=',I2,'  WTRSF =',1P,D12.3)";
inline constexpr std::string_view kIntvTitle =
    "(/,/,/,1X,40('*'),' Maximum values (',F7.3,' -',F7.3,' second) ',49('*'))";
inline constexpr std::string_view kIntvHeading =
    "(/,'    NP    Depth    Aba Acc     Rel Vel     Rel Dis ',2X,'   LN   Thick     Stress      Strain ',A1,'  Excess PP ')";
inline constexpr std::string_view kIntvLayer =
    "(1X,I5,F9.3,3E12.4E2,I7,F8.3,3E12.4E2)";
inline constexpr std::string_view kIntvLayerTimes =
    "(16X,3('  (',F7.3,') '),15X,3(A1,' (',F7.3,') '))";
inline constexpr std::string_view kIntvBase =
    "(1X,I5,F9.3,3E12.4E2,2X,'(Absolute value)')";
inline constexpr std::string_view kIntvBaseTimes =
    "(16X,3('  (',F7.3,') '),10X,'Relative error in stress',E12.4E2,'  AT ',F8.3,' Second')";
inline constexpr std::string_view kFinalTitle =
    "(/,/,/,/,/,5X,'Maximum response values',17X,'TITLE',5X,A60,/,46X,'Earthquake',3X,A20,5X,'Duration =',F10.3,' Second',/,59X,'Max =',E12.4,8X,'time increment =',F6.3,' Second')";
inline constexpr std::string_view kFinalNodeHeading =
    "(/,' Nodal            Absolute             Relative ','            Relative          ',/,' Point    Depth   Accel.      Time     Velocity ','   Time     Displ.      Time',/)";
inline constexpr std::string_view kFinalNode =
    "(1X,I5,F9.3,3(E12.4,F7.3,2X))";
inline constexpr std::string_view kFinalBase =
    "(1X,I5,F9.3,3(E12.4,F7.3,2X),'(Absolute value)')";
inline constexpr std::string_view kFinalLayerHeadingSat =
    "(/,' Layer  Thick-    Shear                Shear   ','             Excess          ','     Minimum               Phase    Compl.',/,'   No.   ness     Stress     Time      Strain  ','   Time      Ppre P.    Time ','     Gmax       Time      Transf.    Liqu.',/)";
inline constexpr std::string_view kFinalLayerHeadingDry =
    "(/,' Layer  Thick-    Shear                Shear   ','             Minimum ',/,'   No.   ness     Stress     Time      Strain  ','   Time      Gmax       Time   ',/)";
inline constexpr std::string_view kFinalLayer =
    "(1X,I5,F8.3,4(E12.4,F7.3,2X),2X,2F9.3)";
inline constexpr std::string_view kFinalStressError =
    "(/,' Relative error in stress',E12.4E2,'  at ',F8.3,' Second')";
inline constexpr std::string_view kFinalMaxRev =
    "(/,/,'    Maximum number of strain reversals =',I4)";
inline constexpr std::string_view kFinalMaxRevWarning =
    "('    Max. area of prepared strain reversals (',I4,') may be too small ')";
inline constexpr std::string_view kFinalLiquefied =
    "(I4,' Layers are completely liquefied')";
inline constexpr std::string_view kSpacer = "(/,/,/,/,/)";
inline constexpr std::string_view kMaxRecord = "((5E15.8))";

// Smallest strain magnitude that counts as a memorised reversal point.
constexpr double kReversalInUse = 1.0e-20;

}  // namespace

void MAXFOLD(NodalState& nod, const Control& ctl) {
    Mat1<double>& I = nod.XMAXI;
    Mat1<double>& T = nod.XMAXT;
    const auto fold = [&](std::size_t k, std::size_t i) {
        if (std::fabs(T(k, i)) <= std::fabs(I(k, i))) {
            T(k, i) = I(k, i);
            T(k + 1, i) = I(k + 1, i);
        }
        I(k, i) = 0.0;
    };
    const std::size_t NL = static_cast<std::size_t>(ctl.NL);
    const std::size_t NN = static_cast<std::size_t>(ctl.NN);
    for (std::size_t i = 1; i <= NL; ++i)
        for (std::size_t k : {1u, 3u, 5u, 7u, 9u, 11u}) fold(k, i);
    for (std::size_t k : {1u, 3u, 9u, 11u}) fold(k, NN);
    I(5, NN) = I(6, NN);
}

ListingTables::ListingTables(rec::Printer& listing) : out_(listing) { items_.reserve(32); }

void ListingTables::countPeriodicPrint() {
    ++NPRINT_;
    if (NPRINT_ == 1) {
        items_.clear();
        line(kSpacer);
    }
}

void ListingTables::PRTNOW(const LayerState& lay, const NodalState& nod, const Control& ctl, double TIME,
                           double WTRSF, int IWL) {
    const bool sat = ctl.NLW > 0;
    items_.assign({TIME});
    line(sat ? kNowHeadSat : kNowHeadDry);
    for (int i = 1; i <= ctl.NL; ++i) {
        items_.clear();
        items_.insert(items_.end(), {i, nod.OUTA(i), nod.OUTV(i), nod.OUTD(i), i, lay.OUTT(i), lay.TAUF(i),
                                     lay.OUTG(i), lay.GREF(i)});
        if (sat) items_.insert(items_.end(), {lay.OUTU(i), lay.OUTS(i), lay.G0(i), lay.POROS(i)});
        line(kNowLayer);
    }
    const int NN = ctl.NN;
    items_.assign({NN, nod.OUTA(NN), nod.OUTV(NN), nod.OUTD(NN)});
    line(kNowBase);
    if (sat) {
        items_.assign({IWL, WTRSF});
        line(kNowWaterTable);
    }
}

void ListingTables::MAXINTV(const NodalState& nod, const LayerState& lay, const Control& ctl) {
    const Mat1<double>& r = nod.XMAXI;
    const bool sat = ctl.NLW > 0;
    const int NN = ctl.NN;
    items_.assign({r(5, NN), r(6, NN)});
    line(kIntvTitle);
    items_.clear();
    if (sat) items_.emplace_back(std::string(" "));
    line(kIntvHeading);
    float depth = 0.0f;
    for (int i = 1; i <= ctl.NL; ++i) {
        items_.assign({i, depth, r(1, i), r(9, i), r(11, i), i, lay.THICK(i), r(3, i), r(5, i)});
        if (sat) items_.emplace_back(r(7, i));
        line(kIntvLayer);
        items_.assign({r(2, i), r(10, i), r(12, i), std::string(" "), r(4, i), std::string(" "), r(6, i)});
        if (sat) items_.insert(items_.end(), {std::string(" "), r(8, i)});
        line(kIntvLayerTimes);
        depth = static_cast<float>(depth + lay.THICK(i));
    }
    items_.assign({NN, depth, r(1, NN), r(9, NN), r(11, NN)});
    line(kIntvBase);
    items_.assign({r(2, NN), r(10, NN), r(12, NN), r(3, NN), r(4, NN)});
    line(kIntvBaseTimes);
}

void ListingTables::finalTitle(const NodalState& nod, const Control& ctl, std::string_view LDTTL) {
    items_.assign({rec::fixedChars(ctl.TITLE, 60), rec::fixedChars(LDTTL, 20), nod.XMAXT(6, ctl.NN), ctl.PMAX, ctl.DT});
    line(kFinalTitle);
}

void ListingTables::MAXFINAL(const NodalState& nod, const LayerState& lay, const Control& ctl, int NLIQ,
                             std::string_view LDTTL, ResultUnits& out) {
    const Mat1<double>& R = nod.XMAXT;
    const bool sat = ctl.NLW > 0;
    const int NN = ctl.NN;

    // Nodal maxima.
    finalTitle(nod, ctl, LDTTL);
    items_.clear();
    line(kFinalNodeHeading);
    float depth = 0.0f;
    for (int i = 1; i <= ctl.NL; ++i) {
        items_.assign({i, depth, R(1, i), R(2, i), R(9, i), R(10, i), R(11, i), R(12, i)});
        line(kFinalNode);
        depth = static_cast<float>(depth + lay.THICK(i));
    }
    items_.assign({NN, depth, R(1, NN), R(2, NN), R(9, NN), R(10, NN), R(11, NN), R(12, NN)});
    line(kFinalBase);

    // Layer maxima.
    finalTitle(nod, ctl, LDTTL);
    items_.clear();
    line(sat ? kFinalLayerHeadingSat : kFinalLayerHeadingDry);
    for (int i = 1; i <= ctl.NL; ++i) {
        for (int m = ctl.NREV; m >= 2; --m)
            if (std::fabs(lay.REVA(m, i)) >= kReversalInUse) {
                if (m > MAXREV_) MAXREV_ = m;
                break;
            }
        items_.assign({i, lay.THICK(i), R(3, i), R(4, i), R(5, i), R(6, i)});
        if (sat) {
            items_.insert(items_.end(), {R(7, i), R(8, i), R(13, i), R(14, i)});
            if (lay.TLIQ(2, i) > 0.0)
                items_.insert(items_.end(), {lay.TLIQ(1, i), lay.TLIQ(2, i)});
            else if (lay.TLIQ(1, i) > 0.0)
                items_.emplace_back(lay.TLIQ(1, i));
        } else {
            items_.insert(items_.end(), {R(13, i), R(14, i)});
        }
        line(kFinalLayer);
    }

    items_.assign({R(3, NN), R(4, NN)});
    line(kFinalStressError);
    items_.assign({MAXREV_});
    line(kFinalMaxRev);
    if (MAXREV_ == ctl.NREV) {
        items_.assign({ctl.NREV});
        line(kFinalMaxRevWarning);
    }
    if (sat) {
        items_.assign({NLIQ});
        line(kFinalLiquefied);
    }

    // Closing records of the result files.
    items_.clear();
    for (int i = 1; i <= ctl.NL; ++i)
        for (int k : kLayerMaximaRows) items_.emplace_back(R(k, i));
    out.max.print(kMaxRecord, items_);
    items_.assign({R(1, NN), R(11, NN)});
    out.max.print(kMaxRecord, items_);
    out.tim.writeLayerMaxima(R, ctl.NL);
    out.f20.writeLayerMaxima(R, ctl.NL);
    out.tim.writeBaseMaxima(R, NN);
    out.f20.writeBaseMaxima(R, NN);
}

}  // namespace morv
