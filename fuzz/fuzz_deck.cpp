// fuzz_deck.cpp - the engine's reading of a run, up to the start of the time loop, in memory.
//
// Input: the deck "FORT.5", then a NUL byte and the wave file (any name on the wave card opens
// it). The run reads the control cards, the wave card and wave, the layer and base cards, sets up
// the column (soil constants, first layer renewal, system and flow matrices) and stops where the
// time loop would begin. Output files are streams that count and drop what is written, and fill
// up at kOutputLimit bytes like a full disk, so that a deck asking for a huge wave ends as a
// write failure instead of exhausting memory.
//
// What must hold besides not crashing:
//  * a deck is either set up or refused with a RunError that says why; no other exception
//    leaves the reading (a std::logic_error would be a broken precondition);
//  * a refused layer or base card writes no soil record: when the set-up refuses the deck
//    before its soil-constant table is complete, "F.20" and "MORVENTA.max" hold no more bytes
//    than after the wave input;
//  * a deck that is set up has a sound column: 1..99 layers, at least one pass, and each layer's
//    thickness, initial shear modulus, shear strength and effective stress finite, the modulus
//    and the strength positive.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "analysis.h"
#include "files.h"
#include "mainpgm.h"
#include "records/run_end.h"
#include "run_units.h"
#include "fuzz_support.h"

namespace {

using namespace morv;
using morv::fuzz::broken;
using morv::fuzz::require;

constexpr std::size_t kOutputLimit = std::size_t{8} << 20;

// Bytes written to each output stream, by file name.
std::map<std::string, std::size_t> g_written;

struct Counter {
    std::size_t* bytes;
};

ssize_t countWrite(void* cookie, const char*, std::size_t n) {
    std::size_t& bytes = *static_cast<Counter*>(cookie)->bytes;
    if (bytes + n > kOutputLimit) {
        errno = ENOSPC;
        return -1;
    }
    bytes += n;
    return static_cast<ssize_t>(n);
}

int closeCounter(void* cookie) {
    delete static_cast<Counter*>(cookie);
    return 0;
}

std::FILE* countingStream(const std::string& name) {
    std::size_t& bytes = g_written[name];
    bytes = 0;
    cookie_io_functions_t io{nullptr, countWrite, nullptr, closeCounter};
    return fopencookie(new Counter{&bytes}, "w", io);
}

// The calculation wave as the set-up reads it: only the first triple, that of time 0, is used
// there, and it is (0, 0, 0) in every scratch file.
struct ZeroWave final : WaveRecordSource {
    void readRecord(double* into, int count) override { std::fill(into, into + count, 0.0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [deck, wave] = fuzz::splitAt({reinterpret_cast<const char*>(data), size}, '\0');
    MemoryFolder folder;
    folder.deck = std::string(deck);
    folder.input = [wave = std::string(wave)](const std::string&) -> std::optional<std::string> { return wave; };
    folder.output = countingStream;

    std::size_t f20Before = 0, maxBefore = 0;
    bool setUp = false;
    try {
        EngineFiles files(folder);
        RunState run;
        const AnalysisInput in = readDeck(files, run);

        ZeroWave wave;
        RunUnits units(files, wave);
        files.f20.flush();
        files.max.flush();
        f20Before = g_written["F.20"];
        maxBefore = g_written["MORVENTA.max"];
        ColumnStart start;
        try {
            setUpColumn(run, in, units.units, start);
        } catch (const RunError& e) {
            // The soil-constant table is complete once the first renewal has run.
            // (A full output file may end it at any write: that is no refusal of the deck.)
            if (!start.fetch && std::string(e.what()).find("write failed") == std::string::npos) {
                files.f20.flush();
                files.max.flush();
                if (g_written["F.20"] != f20Before || g_written["MORVENTA.max"] != maxBefore)
                    broken("a refused layer card writes no soil record", e.what());
            }
            throw;
        }
        setUp = true;

        const Control& ctl = run.ctl;
        require(ctl.NL >= 1 && ctl.NL <= 99 && ctl.NSTEP >= 1, "a column that is set up has layers and passes");
        for (int i = 1; i <= ctl.NL; ++i) {
            const double thick = run.lay.THICK(i), g0 = run.lay.G0(i), tauf = run.lay.TAUF(i), sigv = run.lay.SIGV(i);
            const bool sound = std::isfinite(thick) && std::isfinite(sigv) && std::isfinite(g0) && std::isfinite(tauf) &&
                               g0 > 0 && tauf > 0;
            if (!sound)
                broken("every layer of a column that is set up has finite constants",
                       "layer " + std::to_string(i) + ": THICK " + std::to_string(thick) + " G0 " + std::to_string(g0) +
                           " TAUF " + std::to_string(tauf) + " SIGV " + std::to_string(sigv));
        }
    } catch (const RunError& e) {
        if (setUp) broken("a column that is set up is not refused afterwards", e.what());
        require(*e.what() != '\0', "a refused deck is told why");
    } catch (const RunStop&) {
        broken("the reading never stops the analysis");
    } catch (const std::exception& e) {
        broken("a refused deck ends with RunError and nothing else", e.what());
    }
    return 0;
}
