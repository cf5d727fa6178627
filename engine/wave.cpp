// wave.cpp - the wave input (contract in wave.h).
#include "wave.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cards.h"
#include "newmark.h"
#include "records/edit.h"
#include "records/record_writer.h"
#include "records/run_end.h"

namespace morv {

namespace {

// The 1.0E-6 added before the integer part of TEND / DT, as a single-precision constant.
constexpr double kStepSlack = static_cast<double>(1.0E-6f);

// The largest magnitude a single-precision value of the result files holds.
constexpr double kSingleMax = static_cast<double>(std::numeric_limits<float>::max());

std::string trimmed(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

std::string numText(double v) {
    std::string s;
    rec::appendShortest(s, v);
    return s;
}

std::string waveTypeText(int KIND) {
    switch (KIND) {
    case 2: return rec::fixedChars("Velocity", 16);
    case 3: return rec::fixedChars("Displacement", 16);
    default: return rec::fixedChars("Acceleration", 16);  // other kinds are integrated as accelerations
    }
}

// Passes the triples on and refuses a calculation wave that is not finite, or that the result
// files, which hold single precision, cannot carry: a base motion beyond the single range would
// end the run at its first record after a time loop of absurd strains, so the scaling that made
// it is named at once.
class FiniteTriples final : public TripleSink {
public:
    FiniteTriples(TripleSink& out, rec::Printer& listing, double DT) : out_(out), listing_(listing), DT_(DT) {}
    void add(double a, double v, double d) override {
        ++step_;
        if (!std::isfinite(a) || !std::isfinite(v) || !std::isfinite(d))
            refuseInput(listing_, "wave card",
                        "the calculation wave is not finite at time " + numText(step_ * DT_) + " s");
        const struct {
            const char* name;
            double value;
        } motion[] = {{"acceleration", a}, {"velocity", v}, {"displacement", d}};
        for (const auto& m : motion)
            if (std::fabs(m.value) > kSingleMax)
                refuseInput(listing_, "wave card, columns 21-40 (PMUL, PMAX)",
                            std::string("the scaled calculation wave reaches the ") + m.name + " " +
                                numText(m.value) + " at time " + numText(step_ * DT_) +
                                " s, beyond the single-precision range of the result files (about 3.4E+38)");
        out_.add(a, v, d);
    }

private:
    TripleSink& out_;
    rec::Printer& listing_;
    double DT_;
    long step_ = 0;
};

// Checks the number of calculation steps and returns it as an int.
int checkedSteps(long steps, int IWDIV, rec::Printer& listing) {
    const long total = steps * std::max(IWDIV, 1);
    if (steps > kMaxWaveSteps || total > kMaxWaveSteps)
        refuseInput(listing, "wave card, columns 16-20 (TEND)",
                    "the duration gives " + std::to_string(total) + " calculation steps; at most " +
                        std::to_string(kMaxWaveSteps) + " are possible");
    return static_cast<int>(steps);
}

}  // namespace

int stepCount(double TEND, double DT) {
    const double q = TEND / DT + kStepSlack;
    if (!(q < 1e15)) return static_cast<int>(kMaxWaveSteps) + 1;  // refused by the caller
    if (q < 0.0) return 0;  // a negative duration (harmonic wave, negative NDATA): no steps
    const long n = static_cast<long>(q);
    return n > kMaxWaveSteps ? static_cast<int>(kMaxWaveSteps) + 1 : static_cast<int>(n);
}

WavePeak largestMagnitude(std::span<const double> w) {
    WavePeak p;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double m = std::fabs(w[i]);
        if (m > p.value) {
            p.value = m;
            p.index = static_cast<int>(i + 1);
        }
    }
    return p;
}

void subdivideWave(std::span<double> w, int NSTEP, int IWDIV) {
    // From the last interval down, so that the new values overwrite only values already used.
    for (int i = NSTEP; i >= 1; --i) {
        const double P = i > 1 ? w[static_cast<std::size_t>(i - 2)] : 0.0;
        const double D = (w[static_cast<std::size_t>(i - 1)] - P) / IWDIV;
        for (int k = 1; k <= IWDIV; ++k) w[static_cast<std::size_t>((i - 1) * IWDIV + k - 1)] = P + k * D;
    }
}

void integrateWave(int KIND, std::span<const double> w, double DT, double NBETA, TripleSink& out) {
    const Newmark nm = Newmark::forStep(DT, NBETA);
    const double C1 = nm.C1, C2 = nm.C2, C3 = nm.C3;
    const double twoOverDT = 2.0 / DT;
    const double overBetaDT2 = 1.0 / (NBETA * DT * DT);
    double a0 = 0.0, v0 = 0.0, d0 = 0.0;
    for (const double x : w) {
        double a, v, d;
        switch (KIND) {
        case 2:  // velocity given
            v = x;
            a = (v - v0) * twoOverDT - a0;
            d = d0 + DT * v0 + C3 * a0 + C2 * a;
            break;
        case 3:  // displacement given
            d = x;
            a = (d - d0 - DT * v0 - C3 * a0) * overBetaDT2;
            v = v0 + (a + a0) * C1;
            break;
        default:  // acceleration given
            a = x;
            v = v0 + (a + a0) * C1;
            d = d0 + DT * v0 + C3 * a0 + C2 * a;
            break;
        }
        out.add(a, v, d);
        a0 = a;
        v0 = v;
        d0 = d;
    }
}

void harmonicWave(double A, double T, double DT, int NSTEP, TripleSink& out) {
    const double omega = 8.0 * std::atan(1.0) / T;
    double theta = 0.0;
    for (int i = 1; i <= NSTEP; ++i) {
        theta = theta + omega * DT;
        const double c = std::cos(theta);
        out.add(A * c, (A / omega) * std::sin(theta), (A / (omega * omega)) * (1.0 - c));
    }
}

void WAVEIN(EngineFiles& files, Control& ctl) {
    rec::FormattedOutput& L = files.listing;
    ctl.NBETA = 0.25;

    WaveCard card;
    card.read(files.deck);
    // The wave name as read, before anything else.
    files.tim.writeChars(card.LDTTL);
    files.f20.printList({card.LDTTL});

    ctl.KIND = card.KIND < 1 ? 1 : card.KIND;
    ctl.IFGPRT = card.IFGPRT;
    ctl.IWDIV = card.IWDIV;
    ctl.NDATA = card.NDATA;
    ctl.DT = card.DT;
    ctl.TEND = card.TEND;
    ctl.PMUL = card.PMUL;
    ctl.PMAX = card.PMAX;
    ctl.FORMT = card.FORMT;
    ctl.NSKP = card.NSKP;
    ctl.LDTTL = card.LDTTL;
    if (ctl.TEND <= 0.0) ctl.TEND = ctl.NDATA * ctl.DT;

    if (!(ctl.DT > 0.0))
        refuseInput(L, "wave card, columns 11-15 (DT)",
                    "the time interval is " + numText(ctl.DT) + "; it must be greater than 0");

    long need = 0;  // words of the wave store, for the listing
    WaveScratchWriter scratch(files.tmp);
    int nstep = 0;

    if (ctl.KIND == 4) {
        // Harmonic wave: PMUL is the acceleration amplitude, PMAX the period.
        const double A = ctl.PMUL, T = ctl.PMAX;
        if (!(T > 0.0))
            refuseInput(L, "wave card, columns 31-40 (PMAX)",
                        "the period of the harmonic wave is " + numText(T) + "; it must be greater than 0");
        L.print("(/,/,' ----- Baserock excitation -----',/,'     Name ---------------------- ',A20,/,"
                "'     Time interval ------------- ',F8.4,' Second',/,"
                "'     Input wave ---------------- Harmonic wave',/,"
                "'     Amplitude of accel. ------- ',E12.5,/,'     Natural period ------------ ',F8.4,' Second',/,"
                "'     Natural frequency --------- ',F8.3,' Herts')",
                {ctl.LDTTL, ctl.DT, A, T, 1.0 / T});
        nstep = checkedSteps(stepCount(ctl.TEND, ctl.DT), 1, L);
        FiniteTriples checked(scratch, L, ctl.DT);
        harmonicWave(A, T, ctl.DT, nstep, checked);
        ctl.PMAX = A;
    } else {
        if (ctl.NDATA < 0)
            refuseInput(L, "wave card, columns 6-10 (NDATA)",
                        "the number of wave data is " + std::to_string(ctl.NDATA) + "; it must not be negative");
        const bool onDeck = trimmed(ctl.LDTTL).empty();
        L.print("(/,/,' ----- Baserock excitation -----',/,/,'     Name ---------------------- ',A20,/,"
                "'     Time interval ------------- ',F8.4,' Seconds',/,'     Wave type ----------------- ',A16,/,"
                "'     Number of wave data ------- ',I8)",
                {onDeck ? rec::fixedChars("input through CARD", 20) : ctl.LDTTL, ctl.DT, waveTypeText(ctl.KIND), ctl.NDATA});
        nstep = checkedSteps(stepCount(ctl.TEND, ctl.DT), ctl.IWDIV, L);
        need = 2L * std::max(nstep, ctl.NDATA) + 514;

        // The wave store: the values, then room for padding and subdivision.
        const std::size_t size = static_cast<std::size_t>(
            std::max<long>(static_cast<long>(nstep) * std::max(ctl.IWDIV, 1), ctl.NDATA));
        std::vector<double> W(size, 0.0);
        const std::size_t ndata = static_cast<std::size_t>(ctl.NDATA);
        std::span<double> values(W.data(), ndata);

        const rec::Format* fmt = nullptr;
        try {
            fmt = &rec::cachedFormat(ctl.FORMT);
        } catch (const rec::RecordError& e) {
            throw RunError(std::string("FORT.5: wave card, columns 41-56 (FORMT): ") + e.what());
        }
        std::vector<rec::InItem> items = {values};
        if (onDeck) {
            files.deck.read(*fmt, items);
            ctl.LDTTL = rec::fixedChars("input through CARD", 20);
        } else {
            const std::string name = trimmed(ctl.LDTTL);
            rec::FormattedInput waveFile = files.openInput(name);
            for (int k = 0; k < ctl.NSKP; ++k) waveFile.skipRecord();
            waveFile.read(*fmt, items);
        }

        const WavePeak peak = largestMagnitude(values);
        L.print("('     Maximum value ------------- ',5X,'Input wave      ',E12.5,5X,'at time =',F8.3,' Seconds')",
                {peak.value, peak.index * ctl.DT});

        // Scaling by PMUL, or to the wanted maximum PMAX.
        if (ctl.PMUL != 0.0) {
            ctl.PMAX = ctl.PMUL * peak.value;
        } else {
            if (peak.value == 0.0)
                refuseInput(L, "wave card, columns 21-40 (PMUL, PMAX)",
                            "the wave values are all zero, so no multiplier gives the wanted maximum");
            ctl.PMUL = std::fabs(ctl.PMAX) / peak.value;
        }
        if (ctl.PMUL != 1.0) {
            L.print("(38X,'for calculation ',E12.5,5X,'(Cal./Input =',F11.5,')')", {ctl.PMAX, ctl.PMUL});
            for (double& x : values) x *= ctl.PMUL;
        }
        L.print("('     Duration ------------------ ',F8.4,' Second')", {ctl.TEND});

        // Length: pad with zeros (W is zero beyond NDATA) or use the beginning.
        if (nstep > ctl.NDATA) {
            L.print("(33X,'(Zero acceleration are assumed for residual part)')");
        } else if (nstep < ctl.NDATA) {
            L.print("(33X,'(',I5,' Data from the beginning are used)')", {nstep});
            if (ctl.TEND < peak.index * ctl.DT) {
                const WavePeak used = largestMagnitude(std::span<const double>(W.data(), static_cast<std::size_t>(nstep)));
                L.print("(33X,'(Max. value in calculation =',E12.5,5X,'at time =',F8.4,' Second ')",
                        {used.value, used.index * ctl.DT});
            }
        }

        if (ctl.IFGPRT == 1) {
            L.print("(/,/,/,'    Waveform for calculation ',10X,'Number of data =',I8,/)", {nstep});
            std::vector<rec::Value> row;
            for (int r = 1; r <= (nstep - 1) / 10 + 1; ++r) {
                row.assign(1, rec::Value(r - 1));
                for (int i = 10 * r - 9; i <= std::min(10 * r, nstep); ++i) row.emplace_back(W[static_cast<std::size_t>(i - 1)]);
                L.print("(1X,I6,10F12.5)", row);
            }
        }

        if (ctl.IWDIV > 1) {
            need = 2L * nstep * ctl.IWDIV + 514;
            subdivideWave(W, nstep, ctl.IWDIV);
            nstep *= ctl.IWDIV;
            ctl.DT = ctl.DT / ctl.IWDIV;
            L.print("(/,' Time intercal for calculation is divided by ',I3,' ,becomes',F8.5,' Second')",
                    {ctl.IWDIV, ctl.DT});
        }

        FiniteTriples checked(scratch, L, ctl.DT);
        integrateWave(ctl.KIND, std::span<const double>(W.data(), static_cast<std::size_t>(nstep)), ctl.DT, ctl.NBETA,
                      checked);
    }

    scratch.finish();
    ctl.NDATA = std::max(nstep, ctl.NDATA);
    ctl.NSTEP = nstep + 1;  // the pass at time 0
    L.print("(/,' Max. area requiared for earthquake wave =',I8)", {static_cast<int>(need)});
}

}  // namespace morv
