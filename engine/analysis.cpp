// analysis.cpp - the analysis driver.
#include "analysis.h"

#include <optional>

#include "flow.h"
#include "hysteresis.h"
#include "liquefaction.h"
#include "listing_tables.h"
#include "motion.h"
#include "pwpupd.h"
#include "records/run_end.h"
#include "stepout.h"
#include "substep.h"

namespace morv {

namespace {

// The routines the end-of-step update and the sub-stepping reach through their service
// interfaces, bound to the state of this run.
class RunServices final : public PwpServices, public SubStepServices {
public:
    RunServices(const BaseRock& rock, RoWarnings& warn, BaseMotionFetch& fetch, double& WTRSF, int& IWL)
        : rock_(rock), warn_(warn), fetch_(fetch), WTRSF_(WTRSF), IWL_(IWL) {}

    // PwpServices
    void FLOWELM(RunState& rs) override { morv::FLOWELM(rs.ctl, rs.lay, rs.sat, rs.flow, WTRSF_, IWL_); }
    void LAYRENEW(RunState& rs, int mode, BaseMotion& base) override {
        morv::LAYRENEW(rs.ctl, rs.lay, mode, fetch_, base);
    }
    void renewReversalStresses(RunState& rs, int i) override { morv::renewReversalStresses(rs.lay, i, warn_); }

    // SubStepServices
    void EQMOTION(RunState& rs, const Newmark& nm, double bdis, double bvel, double bacc) override {
        morv::EQMOTION(rs.ctl, rock_, nm, rs.lay, rs.nod, bdis, bvel, bacc);
    }
    void HYSTALL(RunState& rs) override { morv::HYSTALL(rs.ctl, rs.lay, warn_); }
    void REVMEM(RunState& rs) override { morv::REVMEM(rs.ctl, rs.lay); }
    void LAYRENEW(RunState& rs, int mode) override {
        BaseMotion unused;
        morv::LAYRENEW(rs.ctl, rs.lay, mode, fetch_, unused);
    }
    void RENEWMAT(RunState& rs, double bvel, double bacc) override {
        morv::RENEWMAT(rs.ctl, rock_, rs.ctl.IRNM, rs.lay, rs.nod, bvel, bacc);
    }
    void pseudoForces(RunState& rs) override { morv::pseudoForces(rs.ctl, rs.lay, rs.nod); }

private:
    const BaseRock& rock_;
    RoWarnings& warn_;
    BaseMotionFetch& fetch_;
    double& WTRSF_;  // rise of the water table, printed with the current values
    int& IWL_;       // layer holding the water table
};

}  // namespace

void setUpColumn(RunState& rs, const AnalysisInput& in, AnalysisUnits& units, ColumnStart& start) {
    Control& ctl = rs.ctl;
    startSmallestModulus(rs.nod, ctl);

    SoilUnits soilUnits{units.listing, units.f20, units.timUnit, units.max};
    SOILIN(rs, in.layers, in.base, soilUnits, start.setup, [&](RunState& r, const SoilSetup& s) {
        // The first renewal: initial moduli and strengths, and the base motion of time 0.
        start.fetch.emplace(units.wave, s.NWAVE);
        morv::LAYRENEW(r.ctl, r.lay, 1, *start.fetch, start.base);
    });
    if (!start.fetch) start.fetch.emplace(units.wave, start.setup.NWAVE);
    start.base.BDIS0 = start.base.BVEL0 = start.base.BACC0 = 0.0;

    start.rock = BaseRock{start.setup.WBASE, start.setup.GBASE};
    INITMAT(ctl, start.rock, rs.lay, rs.nod);
    if (ctl.NLW > 0 && ctl.KUBC > 0) FLOWSET(ctl, rs.lay, rs.sat, rs.flow, start.setup.SVWT);
}

void ANALYSIS(RunState& rs, const AnalysisInput& in, AnalysisUnits& units) {
    Control& ctl = rs.ctl;
    LayerState& lay = rs.lay;
    NodalState& nod = rs.nod;

    // Set-up.
    int NLIQ = 0;
    double WTRSF = 0.0;
    ListingTables tables(units.listing);
    RoWarnings warn(units.listing);
    ColumnStart start;
    setUpColumn(rs, in, units, start);
    const SoilSetup& setup = start.setup;
    BaseMotion& base = start.base;
    const BaseRock& rock = start.rock;
    BaseMotionFetch& fetch = *start.fetch;

    int IWL = setup.IWL;
    RunServices services(rock, warn, fetch, WTRSF, IWL);
    Newmark nm = Newmark::forStep(ctl.DT, ctl.NBETA);
    int IRVCNT = setup.IRVCNT;
    int NPRCNT = setup.NPRCNT;
    int NPMCNT = -1;
    int ISTEP = 0;
    double TIME = 0.0;
    warn.TIME = &TIME;

    // The step records are formatted and written on a thread of their own.
    TimeHistoryWriter records(units.f20, units.tim, ctl.NL);

    // Time loop.
    for (;;) {
        int IDONE = 0;
        EQMOTION(ctl, rock, nm, lay, nod, base.BDIS, base.BVEL, base.BACC);
        keepSmallestModulus(nod, lay, ctl, TIME);
        if (ctl.IRCAL == 1) STEPSUB(1, rs, TIME, nm, base, setup.DT12, services, IDONE);
        double ERRMAX = 0.0;
        if (IDONE != 1) {
            HYSTALL(ctl, lay, warn);
            ERRMAX = relativeStressError(lay, ctl.NL);
            if (ERRMAX > 0.05) STEPSUB(2, rs, TIME, nm, base, setup.DT12, services, IDONE);
            if (IDONE != 1) REVMEM(ctl, lay);
        }
        if (ctl.NLW != 0) {
            LIQMODEL(rs.sat, lay, ctl, TIME, setup.PHIFAC, NLIQ, units.listing);
            if (ctl.KUBC == 0) {
                for (int J = 1; J <= ctl.NLW; ++J) lay.SIGV(rs.sat.IWLAY(J)) -= rs.sat.DPWP(J);
            } else {
                FLOWSTEP(ctl, rs.sat, rs.flow);
            }
        }
        PWPUPD(rs, TIME, setup.PHIFAC, NLIQ, IRVCNT, base, services, units.listing);
        if (ctl.IRCAL == 1) {
            RENEWMAT(ctl, rock, ctl.IRNM, lay, nod, base.BVEL0, base.BACC0);
        } else {
            for (int n = 1; n <= ctl.NN; ++n) {
                nod.ACC(n) = nod.ACCN(n);
                nod.ACCN(n) = 0.0;
            }
        }
        ++NPRCNT;
        ++ISTEP;
        ++NPMCNT;
        STEPOUT(lay, nod, ctl, TIME, ERRMAX, records);
        if (ctl.NPRC > 0 && NPRCNT >= ctl.NPRC) {
            NPRCNT = 0;
            tables.countPeriodicPrint();
            tables.PRTNOW(lay, nod, ctl, TIME, WTRSF, IWL);
        }
        if (ctl.NPRM > 0 && NPMCNT >= ctl.NPRM) {
            nod.XMAXI(6, ctl.NN) = TIME;
            NPMCNT = 0;
            tables.countPeriodicPrint();
            tables.MAXINTV(nod, lay, ctl);
            MAXFOLD(nod, ctl);
        }
        if (ISTEP >= ctl.NSTEP) break;
        TIME += ctl.DT;
    }

    // End of the run.
    records.finish();
    if (NPMCNT != 0) {
        nod.XMAXI(6, ctl.NN) = TIME;
        if (ctl.NPRM > 0) {
            tables.countPeriodicPrint();
            tables.MAXINTV(nod, lay, ctl);
        }
    }
    MAXFOLD(nod, ctl);
    nod.XMAXT(6, ctl.NN) = TIME;
    ResultUnits resultUnits{units.f20, units.tim, units.max};
    tables.MAXFINAL(nod, lay, ctl, NLIQ, ctl.LDTTL, resultUnits);
}

}  // namespace morv
