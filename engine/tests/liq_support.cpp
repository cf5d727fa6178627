#include "liq_support.h"

#include "liquefaction.h"

namespace morv::test {

double ElementDriver::step(double tau) {
    LayerState& lay = rs.lay;
    lay.TAUN(kSand) = tau;
    lay.GAMN(kSand) = tau / lay.G0(kSand);
    LIQMODEL(rs.sat, lay, rs.ctl, TIME, kPhifac, NLIQ, listing);
    lay.SIGV(kSand) -= rs.sat.DPWP(kJ);
    PWPUPD(rs, TIME, kPhifac, NLIQ, IRVCNT, base, services, listing);
    TIME += kDt;
    return lay.SIGV(kSand);
}

}  // namespace morv::test
